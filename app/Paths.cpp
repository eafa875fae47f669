/*
 * Works out where assets and saved data live from the environment, the executable's location and
 * paths compiled in. AssetsDir() tests the candidates in order and keeps the answer for the whole
 * process, and the level paths and the level count build on it. A change to the environment
 * therefore has no effect on assets until ForgetAssetsDir() is called, whereas DataDir() reads its
 * variables on each call.
 */
#include "app/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef KAVELI_SOURCE_DIR
#define KAVELI_SOURCE_DIR ""
#endif
#ifndef KAVELI_BUILD_DIR
#define KAVELI_BUILD_DIR ""
#endif

namespace fs = std::filesystem;

namespace {
// An unset variable and one set to nothing look the same to callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The running program's own file; empty where the system cannot tell (the browser).
std::string ExecutablePath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

// A program still inside the build tree it was made in has never been installed.
bool InsideBuildTree(const std::string& exe) {
  std::string build = KAVELI_BUILD_DIR;
  if (build.empty()) return false;
  std::error_code ec;
  fs::path b = fs::weakly_canonical(build, ec);
  if (ec) return false;
  // With the build tree at /b, /b/bin/kaveli gives bin/kaveli and counts as inside, while
  // /usr/bin/kaveli gives ../usr/bin/kaveli and does not. The comparison is purely textual, so the
  // build path is canonicalised first.
  fs::path rel = fs::path(exe).lexically_relative(b);
  return !rel.empty() && *rel.begin() != "..";
}

bool HoldsAssets(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(fs::path(dir) / "levels" / "level_001.json", ec);
}

// No value means not searched yet; an empty string means searched and nothing found.
std::optional<std::string>& Found() {
  static std::optional<std::string> found;
  return found;
}
}  // namespace

std::vector<std::string> AssetsCandidates() {
  std::vector<std::string> out;
  std::string over = Env("KAVELI_ASSETS");
  if (!over.empty()) out.push_back(over);
#ifdef __EMSCRIPTEN__
  out.push_back("/assets");  // packed into the browser build
#endif
  std::string exe = ExecutablePath();
  // Two levels up from the program file: /usr/bin/kaveli leads to /usr/share/kaveli.
  if (!exe.empty()) out.push_back((fs::path(exe).parent_path().parent_path() / "share" / "kaveli").string());
  // An installed copy never reaches back into the sources it was built from.
  std::string source = KAVELI_SOURCE_DIR;
  if (!source.empty() && (exe.empty() || InsideBuildTree(exe))) out.push_back(source + "/assets");
  return out;
}

std::string AssetsDir() {
  std::optional<std::string>& found = Found();
  if (!found) {
    // Stored before the search, so a failed search is remembered too and not repeated on each
    // call.
    found = std::string();
    for (const std::string& dir : AssetsCandidates())
      if (HoldsAssets(dir)) {
        found = dir;
        break;
      }
  }
  return *found;
}

void ForgetAssetsDir() { Found().reset(); }

std::string LevelFilePath(int n) {
  char name[32];
  // Pads to at least three digits: 7 gives level_007.json and 1000 gives level_1000.json.
  std::snprintf(name, sizeof name, "level_%03d.json", n);
  return AssetsDir() + "/levels/" + name;
}

std::string DataDir(const std::string& dataDirOption) {
  if (!dataDirOption.empty()) return dataDirOption;
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/kaveli";
  std::string home = Env("HOME");
  if (!home.empty()) return home + "/.local/share/kaveli";
  return "kaveli-data";
}

// Stops at the first number without a file: with levels 1, 2 and 4 present the count is 2. A file
// system error ends the count as well.
int ShippedLevelCount() {
  int n = 0;
  std::error_code ec;
  while (std::filesystem::exists(LevelFilePath(n + 1), ec)) ++n;
  return n;
}
