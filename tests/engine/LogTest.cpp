/*
 * Checks the static logger in two ways: what it holds in memory and what it writes to a
 * size-limited file. Log keeps one state for the whole process, so the tests clear its lines and
 * set echo, limit and path themselves before relying on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempPath.h"
#include "TestFiles.h"
#include "engine/Log.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, KeepsLinesInOrderWithLevels) {
  Log::Clear();
  Log::SetEcho(false);
  Log::Debug("Recursive Detach");
  Log::Error("Could not win");
  Log::Debug("Recursive Detach");
  ASSERT_EQ(Log::Lines().size(), 3u);
  EXPECT_EQ(Log::Lines()[1].level, LogLevel::Error);
  EXPECT_EQ(Log::Count(LogLevel::Debug, "Recursive Detach"), 2);
  EXPECT_EQ(Log::Count(LogLevel::Error, "Recursive Detach"), 0);
  Log::Clear();
  EXPECT_TRUE(Log::Lines().empty());
}

TEST(Log, FileRotatesAtItsLimitKeepingOneOldFile) {
  namespace fs = std::filesystem;
  const std::string path = UniqueTempPath("rotating.log");
  for (const char* suffix : {"", ".1", ".2"}) fs::remove(path + suffix);
  Log::SetEcho(false);
  Log::SetFileLimit(1000);
  Log::SetFile(path);
  const std::string text(40, 'x');  // "[debug] " + 40 + "\n" = 49 bytes a line
  for (int i = 0; i < 100; ++i) Log::Debug(text + std::to_string(i % 10));
  Log::Debug("last line");
  EXPECT_TRUE(fs::exists(path + ".1"));
  EXPECT_FALSE(fs::exists(path + ".2"));
  EXPECT_LE(fs::file_size(path), 1000u);
  EXPECT_LE(fs::file_size(path + ".1"), 1000u);
  EXPECT_GE(fs::file_size(path + ".1"), 900u) << "rotated only when nearly full";
  EXPECT_NE(Slurp(path).find("[debug] last line\n"), std::string::npos);

  // A file already past the limit (from an earlier run) rotates when opened.
  Log::SetFile("");
  { std::ofstream(path, std::ios::binary | std::ios::app) << std::string(1200, 'y'); }
  Log::SetFile(path);
  Log::Warning("fresh");
  EXPECT_EQ(Slurp(path), "[warning] fresh\n");
  EXPECT_EQ(Slurp(path + ".1").size() >= 1200u, true);
  Log::SetFile("");
  // The limit is static too, so a limit left at 1000 would carry over into later tests.
  Log::SetFileLimit(Log::kFileLimitBytes);
  Log::Clear();
}
