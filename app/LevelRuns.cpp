#include "app/LevelRuns.h"

#include <cstdio>

#include "flow/LevelFile.h"

// Temporary until the board harness lands.
int RunLevelHeadless(const Options& options, const std::string& levelPath) {
  LevelData level;
  std::string error;
  if (!LoadLevelFile(levelPath, level, error)) {
    std::fprintf(stderr, "kaveli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int RunLevelWindow(const Options& options, const std::string& levelPath) { return RunLevelHeadless(options, levelPath); }
