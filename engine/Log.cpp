/*
 * Keeps log lines in memory and copies them to stderr and, when one is set, to a file that rotates
 * by size. The static functions share one state object; a write goes to memory first, then to
 * stderr if its level passes, then to the file. Only writes made after SetFile reach the file.
 */
#include "engine/Log.h"

#include "engine/FileKind.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  LogLevel echoLevel = LogLevel::Warning;
  bool echo = true;
  std::unique_ptr<std::ofstream> file;
  std::string path;
  // Counted here rather than asked from the disk: the size found at opening plus each line written
  // since.
  long long fileBytes = 0;
  long long fileLimit = Log::kFileLimitBytes;
};
LogState& State() {
  static LogState s;
  return s;
}
// The full file becomes "<path>.1" (the one before is dropped) and a new one begins.
void Rotate(LogState& s) {
  // Closed before the rename, since some platforms refuse to rename an open file.
  s.file.reset();
  std::error_code ec;
  std::filesystem::rename(s.path, s.path + ".1", ec);
  if (ec) std::filesystem::remove(s.path, ec);
  s.fileBytes = 0;
  s.file = std::make_unique<std::ofstream>(s.path, std::ios::trunc);
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "debug";
}

void Log::Write(LogLevel level, const std::string& text) {
  auto& s = State();
  s.lines.push_back({level, text});
  // Relies on the enum running from least to most severe.
  if (s.echo && static_cast<int>(level) >= static_cast<int>(s.echoLevel))
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  if (s.file && *s.file) {
    std::string line = std::string("[") + LogLevelName(level) + "] " + text + "\n";
    // Checked before writing, so a line is never split: with a limit of 100 and 90 bytes used, a
    // 20-byte line goes to the new file. An empty file takes even a line longer than the limit.
    if (s.fileBytes > 0 && s.fileBytes + static_cast<long long>(line.size()) > s.fileLimit) Rotate(s);
    // Asked again because Rotate replaces the stream and the new one may have failed to open.
    if (s.file && *s.file) {
      (*s.file) << line << std::flush;
      s.fileBytes += static_cast<long long>(line.size());
    }
  }
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
int Log::Count(LogLevel level, const std::string& text) {
  int n = 0;
  for (const auto& l : State().lines) n += (l.level == level && l.text == text);
  return n;
}
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }
void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetFile(const std::string& path) {
  auto& s = State();
  s.file.reset();
  s.path = path;
  s.fileBytes = 0;
  if (path.empty()) return;
  // Opening a named pipe for writing waits for a reader: the game would hang at start.
  if (std::string why = NotAPlainFile(path); !why.empty()) {
    s.path.clear();
    // The file is already closed here, so this warning reaches only memory and stderr.
    Write(LogLevel::Warning, "Log file " + path + " cannot be used (" + why + "); the log is not kept in a file");
    return;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // A file that does not exist yet gives an error and counts as empty.
  s.fileBytes = ec ? 0 : static_cast<long long>(size);
  if (s.fileBytes >= s.fileLimit) {
    Rotate(s);
    return;
  }
  s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Log::SetFileLimit(long long bytes) { State().fileLimit = bytes > 0 ? bytes : kFileLimitBytes; }

}  // namespace engine
