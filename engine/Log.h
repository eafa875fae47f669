// The log: debug, warning and error lines to stderr, an optional file and an
// in-memory list that tests and the headless state file read back.
#pragma once
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

/// "debug", "warning" or "error".
const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
  static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  static void Error(const std::string& text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, const std::string& text);

  /// Every line written since start-up or the last Clear(), in order.
  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// Count of lines with exactly this level and text.
  static int Count(LogLevel level, const std::string& text);

  /// Lines at or above this level go to stderr (default: Warning).
  static void SetEchoLevel(LogLevel level);
  static void SetEcho(bool on);
  /// Append every line to this file as well; empty path stops it. When the
  /// file passes the size limit it is renamed to "<path>.1" (replacing the one
  /// before) and a new file begun, so the log keeps at most two files.
  static void SetFile(const std::string& path);
  /// The size at which the file rotates (default kFileLimitBytes).
  static void SetFileLimit(long long bytes);
  static constexpr long long kFileLimitBytes = 1 << 20;
};

}  // namespace engine
