/*
 * Loads a data file under a size cap, parses it with extra refusals, and then checks it field by
 * field. The field readers share one pattern: Locate() finds the key, an absent optional field
 * succeeds with out untouched, and a value of the wrong kind goes to Fail(). Since Fail() returns
 * false, a check can return it directly or chain it with ||. The object carries the first message
 * through all these calls, so a caller can stop at the first false and ask Error().
 */
#include "engine/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Later problems still return false but don't replace the first message. Nothing here resets
// error_, so it also stays across further calls on the same reader.
bool JsonFieldReader::Fail(const std::string& path, const std::string& problem) {
  if (error_.empty()) error_ = file_ + ": " + (path.empty() ? problem : path + ": " + problem);
  return false;
}

bool JsonFieldReader::ReadFile(const std::string& path, std::string& text, size_t maxBytes) {
  std::error_code ec;
  // Asked first because on some platforms a folder opens as a stream and fails only when read. The
  // text argument is assigned only on success.
  if (std::filesystem::is_directory(path, ec)) return Fail("", "is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("", "cannot be opened");
  // Read at most one byte past the limit: a huge file is refused without being held.
  std::string data(std::min<size_t>(maxBytes + 1, 1 << 16), '\0');
  size_t used = 0;
  while (in && used <= maxBytes) {
    // Doubles from 64 KiB up to the cap: with maxBytes 100000 the buffer goes from 65536 to 100001
    // bytes. The one extra byte is what tells a file at the limit from a larger one.
    if (used == data.size()) data.resize(std::min(maxBytes + 1, data.size() * 2));
    in.read(&data[used], static_cast<std::streamsize>(data.size() - used));
    // The last read is usually short and sets the fail state, yet its bytes count; hence bad(),
    // not fail(), is tested after the loop.
    used += static_cast<size_t>(in.gcount());
  }
  if (in.bad()) return Fail("", "cannot be read");
  if (used > maxBytes) return Fail("", "is larger than " + std::to_string(maxBytes) + " bytes");
  data.resize(used);
  text = std::move(data);
  return true;
}

std::string JsonFieldReader::Bound(double v) {
  char text[32];
  // The 1e15 limit keeps whole numbers to 15 digits and a sign, well within the buffer.
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Scans the raw text for NUL and depth, then parses while a callback watches for repeated keys.
// out may already be overwritten when a repeated key makes this return false, so use it only on
// true.
bool JsonFieldReader::Parse(const std::string& text, Json& out) {
  // The parser would stop at a NUL and take what came before it; deep nesting costs memory for nothing.
  size_t nul = text.find('\0');
  if (nul != std::string::npos) return Fail("", "has a NUL byte at offset " + std::to_string(nul) + "; not valid JSON");
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string and brackets inside strings are
      // not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Depth 64 passes; the 65th open bracket is refused.
      if (++depth > kMaxDepth) return Fail("", "nests arrays and objects more than " + std::to_string(kMaxDepth) + " deep");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  // The parser keeps the last of two equal keys; a key given twice is a mistake to name, not to guess at.
  struct Frame {
    bool object;
    std::string key;  // the object's current key
    size_t index = 0; // the array's next element
    std::set<std::string> keys;
  };
  std::vector<Frame> frames;
  std::string duplicate;
  auto element = [&frames]() {
    if (!frames.empty() && !frames.back().object) ++frames.back().index;
  };
  auto pathTo = [&frames](const std::string& key) {
    std::string path;
    // Builds the path from the enclosing frames, outermost first; the innermost one supplies only
    // the key. Index is reduced by one because element() has already counted the entry being read:
    // a repeated x in the second object of "circles" has index 2 there and gives "circles[1].x".
    for (const Frame& f : frames) {
      if (&f == &frames.back()) break;
      path = f.object ? Join(path, f.key) : Index(path, f.index - 1);
    }
    return Join(path, key);
  };
  Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Must run before the push, so that the new container counts as an entry of its parent
        // array and not of itself.
        element();
        frames.push_back({event == E::object_start, "", 0, {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case E::key:
        if (!frames.empty() && parsed.is_string()) {
          Frame& f = frames.back();
          f.key = parsed.get<std::string>();
          if (!f.keys.insert(f.key).second && duplicate.empty()) duplicate = pathTo(f.key);
        }
        break;
      case E::value: element(); break;
    }
    // Returning false would make the parser discard the value.
    return true;
  };
  try {
    out = Json::parse(text, watch);
    if (!duplicate.empty()) return Fail(duplicate, "the key is given twice; each key may appear once");
    return true;
  } catch (const Json::parse_error& e) {
    // e.byte counts from 1 and points just past the offending character.
    size_t at = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return Fail("", "not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ")");
  } catch (const Json::exception& e) {
    // Out-of-range numbers and the like: keep the library's words, not its tag.
    std::string what = e.what();
    auto tag = what.find("] ");
    // The tag ends at the first "] "; for 1e999 the text about the number overflow remains.
    return Fail("", "not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
}

bool JsonFieldReader::IsObject(const Json& v, const std::string& path) {
  return v.is_object() || Fail(path, "must be an object");
}

bool JsonFieldReader::IsArray(const Json& v, const std::string& path, const char* ofWhat) {
  return v.is_array() || Fail(path, std::string("must be an array of ") + ofWhat);
}

// Stops at the first unknown key in the object's iteration order, so one typo is named at a time.
bool JsonFieldReader::OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) return Fail(Join(path, it.key()), "unknown field");
  }
  return true;
}

bool JsonFieldReader::Locate(const Json& obj, const std::string& path, const char* key, bool required,
                             const Json*& v) {
  auto it = obj.find(key);
  // v points into obj, which must outlive its use. An explicit null counts as present, so the
  // field readers refuse it even for an optional field.
  v = it == obj.end() ? nullptr : &*it;
  return v || !required || Fail(Join(path, key), "missing");
}

bool JsonFieldReader::String(const Json& obj, const std::string& path, const char* key, std::string& out,
                             bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  if (!v.is_string() || v.get<std::string>().empty()) return Fail(Join(path, key), "must be a non-empty string");
  out = v.get<std::string>();
  return true;
}

bool JsonFieldReader::Finite(const Json& obj, const std::string& path, const char* key, float& out, bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  // is_number() has to come first, as get<double>() throws on other types such as strings. Testing
  // after the cast refuses 1e300, finite as a double but not as a float.
  if (!v.is_number() || !std::isfinite(static_cast<float>(v.get<double>())))
    return Fail(Join(path, key), "must be a finite number");
  out = static_cast<float>(v.get<double>());
  return true;
}

bool JsonFieldReader::Positive(const Json& obj, const std::string& path, const char* key, float& out,
                               bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  // A value too small for a float would round to 0: not positive either.
  if (!v.is_number() || !std::isfinite(static_cast<float>(v.get<double>())) || !(static_cast<float>(v.get<double>()) > 0))
    return Fail(Join(path, key), "must be a positive number");
  out = static_cast<float>(v.get<double>());
  return true;
}

bool JsonFieldReader::InRange(const Json& obj, const std::string& path, const char* key, double lo, double hi,
                              float& out, bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  double d = v.is_number() ? v.get<double>() : std::nan("");
  // A non-number became NaN, which fails both comparisons and lands here too. Comparing as double
  // means 1.00000001 is refused for hi 1, although it would round to 1 as a float.
  if (!(d >= lo && d <= hi)) return Fail(Join(path, key), "must be a number from " + Bound(lo) + " to " + Bound(hi));
  out = static_cast<float>(d);
  return true;
}

bool JsonFieldReader::Bool(const Json& obj, const std::string& path, const char* key, bool& out, bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  if (!v.is_boolean()) return Fail(Join(path, key), "must be true or false");
  out = v.get<bool>();
  return true;
}

bool JsonFieldReader::Int(const Json& obj, const std::string& path, const char* key, long long lo, long long& out,
                          bool required) {
  const Json* found = nullptr;
  if (!Locate(obj, path, key, required, found)) return false;
  if (!found) return true;
  const Json& v = *found;
  // Unsigned values past the signed range wrap negative and are refused below.
  long long n = v.is_number_integer() ? v.get<long long>() : lo - 1;
  // lo - 1 marks anything that isn't an integer, 2.0 included, so lo must be greater than the
  // smallest long long.
  if (n < lo) return Fail(Join(path, key), "must be a whole number, " + std::to_string(lo) + " or more");
  out = n;
  return true;
}

bool JsonFieldReader::Point(const Json& v, const std::string& path, engine::Vec2& out) {
  // The order matters: array and size are settled before v[0] and v[1] are touched, and their
  // types before get<double>().
  bool ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
            std::isfinite(static_cast<float>(v[0].get<double>())) && std::isfinite(static_cast<float>(v[1].get<double>()));
  if (!ok) return Fail(path, "must be an [x, y] pair of finite numbers");
  out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
  return true;
}

bool JsonFieldReader::Point(const Json& v, const std::string& path, engine::Vec2& out, double limit) {
  // NaN stands for a non-number here as well and fails both comparisons.
  auto within = [limit](const Json& n) {
    double d = n.is_number() ? n.get<double>() : std::nan("");
    return d >= -limit && d <= limit;
  };
  if (!(v.is_array() && v.size() == 2 && within(v[0]) && within(v[1])))
    return Fail(path, "must be an [x, y] pair of numbers from " + Bound(-limit) + " to " + Bound(limit));
  out = {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
  return true;
}

// Call IsArray() first: size() is 1 for a number or string and 0 for null, so those could pass
// this check.
bool JsonFieldReader::AtMost(const Json& v, const std::string& path, size_t max, const char* what) {
  if (v.size() <= max) return true;
  return Fail(path, "has " + std::to_string(v.size()) + " " + what + ", at most " + std::to_string(max) + " are allowed");
}
