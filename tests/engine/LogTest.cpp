#include <gtest/gtest.h>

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
