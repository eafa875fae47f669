// Clip lengths straight from the file headers, so that the null backend knows
// them without decoding: WAV (PCM, any rate and channel count) and Ogg Vorbis
// (the last page's sample position over the rate of the identification header).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

namespace {

std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

bool WavLength(std::ifstream& in, double& seconds, std::string& error) {
  unsigned char head[12];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return false;
  }
  std::uint32_t byteRate = 0;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    std::uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      byteRate = U32(fmt + 8);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (byteRate == 0) break;
      seconds = static_cast<double>(size) / byteRate;
      return true;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  error = "no sound data in the WAVE file";
  return false;
}

bool OggLength(std::ifstream& in, double& seconds, std::string& error) {
  in.seekg(0, std::ios::end);
  auto size = static_cast<std::streamoff>(in.tellg());
  // The identification header sits in the first page.
  std::vector<unsigned char> first(static_cast<size_t>(std::min<std::streamoff>(size, 4096)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(first.data()), static_cast<std::streamsize>(first.size()));
  std::uint32_t rate = 0;
  for (size_t i = 0; i + 16 <= first.size(); ++i)
    if (first[i] == 1 && std::memcmp(&first[i + 1], "vorbis", 6) == 0) {
      rate = U32(&first[i + 12]);
      break;
    }
  if (rate == 0) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  // The last page holds the total sample position; pages are at most 64 KiB.
  std::streamoff tail = std::min<std::streamoff>(size, 65536 + 282);
  std::vector<unsigned char> end(static_cast<size_t>(tail));
  in.clear();
  in.seekg(size - tail);
  in.read(reinterpret_cast<char*>(end.data()), tail);
  for (size_t i = end.size() < 14 ? 0 : end.size() - 13; i-- > 0;) {
    if (std::memcmp(&end[i], "OggS", 4) != 0) continue;
    std::uint64_t granule = U32(&end[i + 6]) | (std::uint64_t(U32(&end[i + 10])) << 32);
    if (granule == ~std::uint64_t(0)) continue;  // a page with no finished packet
    seconds = static_cast<double>(granule) / rate;
    return true;
  }
  error = "no last page in the Ogg file";
  return false;
}

}  // namespace

bool ReadClipLength(const std::string& path, double& seconds, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  unsigned char magic[4];
  if (!in || !in.read(reinterpret_cast<char*>(magic), 4)) {
    error = "cannot be read";
    return false;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavLength(in, seconds, error);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(in, seconds, error);
  error = "neither a WAV nor an Ogg file";
  return false;
}

}  // namespace engine
