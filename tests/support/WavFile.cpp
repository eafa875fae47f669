/*
 * Builds a WAV in memory from the inside out, since each chunk's size precedes its contents, then
 * writes it to a temp file and returns the path.
 */
#include "WavFile.h"

#include <cstdint>
#include <fstream>

#include "TempPath.h"

namespace {
// Lowest byte first, as WAV requires: 3 becomes 03 00 00 00.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
}  // namespace

std::string WriteWav(const std::string& name, int rate, int channels, int frames, bool extra) {
  // Two bytes per sample: 100 stereo frames take 400 zero bytes.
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
    // The size leaves out the padding byte.
    Put32(body, 3);
    body += "abc";
    body += '\0';  // odd chunks are padded
  }
  body += "data";
  Put32(body, static_cast<std::uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  // Counts everything after this field, including "WAVE".
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file += body;
  std::string path = UniqueTempPath(name);
  std::ofstream(path, std::ios::binary) << file;
  return path;
}
