#include "app/Paths.h"

#include <cstdio>
#include <cstdlib>

#ifndef KAVELI_SOURCE_DIR
#define KAVELI_SOURCE_DIR "."
#endif

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

std::string AssetsDir() {
  std::string over = Env("KAVELI_ASSETS");
  if (!over.empty()) return over;
  return std::string(KAVELI_SOURCE_DIR) + "/assets";
}

std::string LevelFilePath(int n) {
  char name[32];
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
