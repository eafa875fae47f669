#include "TempPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

std::string UniqueTempPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("kaveli-" + std::to_string(getpid()));
  // A folder of this name left behind belongs to an earlier process that had
  // this process id: its files (a saved profile, a named pipe) would leak into
  // this run, so it goes once, on first use.
  static const bool fresh = [&dir] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return true;
  }();
  (void)fresh;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / name).string();
}
