// Reads typed fields out of parsed JSON for the game's data files and keeps the
// first problem as one message: "<file>: <field path>: <what is wrong>".
#pragma once
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

/// Field-by-field checks with messages that name the file and the field.
/// Each reader returns false (and keeps the message) on the first problem.
class JsonFieldReader {
 public:
  using Json = nlohmann::json;

  /// fileName is what messages start with (usually the file's own name).
  explicit JsonFieldReader(std::string fileName) : file_(std::move(fileName)) {}

  const std::string& Error() const { return error_; }
  /// Keeps "<file>: <path>: <problem>" (or "<file>: <problem>" for an empty path); returns false.
  bool Fail(const std::string& path, const std::string& problem);

  /// Arrays and objects may nest this deep in a data file.
  static constexpr int kMaxDepth = 64;

  /// Reads a whole file; a missing, unreadable or larger than maxBytes file,
  /// or a folder, is a problem.
  bool ReadFile(const std::string& path, std::string& text, size_t maxBytes);
  /// Parses JSON text; a syntax error names its line and column. A NUL byte
  /// or nesting deeper than kMaxDepth is refused before parsing.
  bool Parse(const std::string& text, Json& out);

  /// The last part of a path: what messages call the file ("levels/" is "levels").
  static std::string FileName(const std::string& path) {
    size_t end = path.find_last_not_of("/\\");
    if (end == std::string::npos) return path;
    auto slash = path.find_last_of("/\\", end);
    return slash == std::string::npos ? path.substr(0, end + 1) : path.substr(slash + 1, end - slash);
  }
  /// A bound as messages write it: 10000, 0.001, 1e+06 stays short.
  static std::string Bound(double v);
  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

  bool IsObject(const Json& v, const std::string& path);
  bool IsArray(const Json& v, const std::string& path, const char* ofWhat);
  /// Refuses keys other than these (typos would otherwise pass unnoticed).
  bool OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys);

  // Field readers. With required false an absent key leaves out as it was.
  bool String(const Json& obj, const std::string& path, const char* key, std::string& out, bool required);
  bool Finite(const Json& obj, const std::string& path, const char* key, float& out, bool required);
  bool Positive(const Json& obj, const std::string& path, const char* key, float& out, bool required);
  /// A number from lo to hi (both included).
  bool InRange(const Json& obj, const std::string& path, const char* key, double lo, double hi, float& out,
               bool required);
  bool Bool(const Json& obj, const std::string& path, const char* key, bool& out, bool required);
  /// A whole number from lo up.
  bool Int(const Json& obj, const std::string& path, const char* key, long long lo, long long& out, bool required);
  /// An [x, y] pair of finite numbers.
  bool Point(const Json& v, const std::string& path, engine::Vec2& out);
  /// An [x, y] pair of numbers from -limit to limit.
  bool Point(const Json& v, const std::string& path, engine::Vec2& out, double limit);
  /// An array of at most max entries ("has 300 circles, at most 256 are allowed").
  bool AtMost(const Json& v, const std::string& path, size_t max, const char* what);

 private:
  /// v = the field or null when absent; false (a problem) when absent but required.
  bool Locate(const Json& obj, const std::string& path, const char* key, bool required, const Json*& v);
  std::string file_;
  std::string error_;
};
