/*
 * Builds WAV files in memory, chunk by chunk, and writes them under the process's temp folder.
 * Each chunk's size is known before its bytes are appended, so no header needs patching. The tone
 * writer first makes a silent file, then overwrites its samples in place.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "TempPath.h"

namespace {
// Lowest byte first, as RIFF requires, whatever the machine's own order.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
}  // namespace

std::string WriteWav(const std::string& name, int rate, int channels, int frames, bool extra) {
  std::string fmt, data(static_cast<size_t>(frames * channels * 2), '\0');
  Put16(fmt, 1);
  Put16(fmt, static_cast<std::uint16_t>(channels));
  Put32(fmt, static_cast<std::uint32_t>(rate));
  Put32(fmt, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(fmt, static_cast<std::uint16_t>(channels * 2));
  Put16(fmt, 16);
  std::string body = "WAVEfmt ";
  Put32(body, static_cast<std::uint32_t>(fmt.size()));
  body += fmt;
  if (extra) {
    body += "LIST";
    // The size leaves out the padding byte, so a reader must skip four bytes, not three.
    Put32(body, 3);
    body += "abc";
    body += '\0';  // odd chunks are padded
  }
  body += "data";
  Put32(body, static_cast<std::uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  // Counts everything after this field: 100 mono frames without the extra chunk give 236.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file += body;
  std::string path = UniqueTempPath(name);
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

std::string WriteToneWav(const std::string& name, int rate, int frames, double hz, double amplitude) {
  std::string path = WriteWav(name, rate, 1, frames);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    double v = amplitude * std::sin(2 * 3.14159265358979323846 * hz * i / rate);
    // Clamped before scaling, so an amplitude above 1 flattens the peaks instead of wrapping
    // round.
    auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    Put16(data, static_cast<std::uint16_t>(s));
  }
  // The silent file's samples are its last bytes.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(-static_cast<std::streamoff>(data.size()), std::ios::end);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return path;
}
