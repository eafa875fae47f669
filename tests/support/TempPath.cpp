/*
 * Builds per-process temp paths. A folder that cannot be made raises no exception; opening the
 * file fails later.
 */
#include "TempPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

std::string UniqueTempPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("kaveli-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return (dir / name).string();
}
