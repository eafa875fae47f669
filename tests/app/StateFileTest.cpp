#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/StateFile.h"

namespace {

TEST(StateFile, WritesTheDocumentedKeysInOrderWithNullsForMissingNames) {
  BoardState s;
  s.frame = 42;
  s.won = false;
  s.attachCount = 3;
  s.detachCount = 1;
  s.first = "A";
  s.current = "B";
  s.ropeEndX = 0.6f;
  s.ropeEndY = -1.3f;
  s.circles = {{"A", false, true, "", "B"}, {"B", true, false, "A", ""}};
  s.log = {{engine::LogLevel::Debug, "A"}, {engine::LogLevel::Error, "Could not win"}};
  auto j = nlohmann::ordered_json::parse(BoardStateToJson(s));
  std::string keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys += it.key() + " ";
  EXPECT_EQ(keys, "frame won attachCount detachCount first current ropeEnd circles log effects ");
  EXPECT_TRUE(j["effects"]["auraPulses"].is_array());
  EXPECT_EQ(j["frame"], 42);
  EXPECT_EQ(j["ropeEnd"][0].get<double>(), 0.6);  // written as 0.6, not 0.6000000238
  EXPECT_EQ(j["ropeEnd"][1].get<double>(), -1.3);
  EXPECT_TRUE(j["circles"][0]["previous"].is_null());
  EXPECT_EQ(j["circles"][0]["next"], "B");
  EXPECT_EQ(j["circles"][1]["clockwise"], false);
  EXPECT_TRUE(j["circles"][1]["next"].is_null());
  EXPECT_EQ(j["log"][1]["level"], "error");
  EXPECT_EQ(j["log"][1]["text"], "Could not win");
}

TEST(StateFile, NoBoardMeansNullCircleNames) {
  auto j = nlohmann::json::parse(BoardStateToJson(BoardState{}));
  EXPECT_TRUE(j["first"].is_null());
  EXPECT_TRUE(j["current"].is_null());
  EXPECT_TRUE(j["circles"].empty());
  EXPECT_TRUE(j["log"].empty());
}

}  // namespace
