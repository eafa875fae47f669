#include "engine/Log.h"

#include <cstdio>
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
};
LogState& State() {
  static LogState s;
  return s;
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
  if (s.echo && static_cast<int>(level) >= static_cast<int>(s.echoLevel))
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  if (s.file && *s.file) (*s.file) << "[" << LogLevelName(level) << "] " << text << "\n" << std::flush;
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
  if (!path.empty()) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

}  // namespace engine
