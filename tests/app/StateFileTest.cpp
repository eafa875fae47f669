/*
 * Fills BoardState values by hand, turns them into text with BoardStateToJson and parses that text
 * again, so the checks see what a reader of the state file gets, without an engine or a board.
 * Tests that care about key order parse into ordered_json, since plain nlohmann::json sorts its
 * keys. A rule that runs through them is that a value that does not exist, such as an empty name
 * or the end of a loop, keeps its key and is written as null.
 */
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
  // A two-circle chain, A then B. The last two strings are the previous and next names, so A has
  // an empty previous and B an empty next, and both must come out as null.
  s.circles = {{"A", false, true, "", "B"}, {"B", true, false, "A", ""}};
  s.log = {{engine::LogLevel::Debug, "A"}, {engine::LogLevel::Error, "Could not win"}};
  auto j = nlohmann::ordered_json::parse(BoardStateToJson(s));
  std::string keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys += it.key() + " ";
  EXPECT_EQ(keys, "frame won win attachCount detachCount first current ropeEnd search circles log effects audio ");
  EXPECT_TRUE(j["win"].is_null()) << "no win block before the level is won";
  // The effects were never filled in, yet the list is there as an array, so a reader can loop over
  // it without a test.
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

TEST(StateFile, AWonLevelGivesItsStarsBestRopeAndParOrNullParWithoutOne) {
  BoardState s;
  s.won = true;
  // The float nearest 20.602 is not the double 20.602, so the comparison holds only if the number
  // is written in its short decimal form.
  s.win = WinState{2, 3, 21.4f, 20.602f};
  auto j = nlohmann::ordered_json::parse(BoardStateToJson(s))["win"];
  EXPECT_EQ(j, nlohmann::ordered_json::parse(R"({"stars": 2, "best": 3, "ropeLength": 21.4, "par": 20.602})"));
  // A par of -1 stands for a level without one and becomes null, while 0 stars and a best of 0 are
  // real values and stay numbers.
  s.win = WinState{0, 0, 30.5f, -1};
  j = nlohmann::ordered_json::parse(BoardStateToJson(s))["win"];
  EXPECT_EQ(j, nlohmann::ordered_json::parse(R"({"stars": 0, "best": 0, "ropeLength": 30.5, "par": null})"));
}

TEST(StateFile, AudioListsEachSoundWithALoopsEndAsNullAndMusicOrNull) {
  BoardState s;
  // The second sound has an end frame of -1, the mark of a loop that is still playing.
  s.audio.sounds = {{12, "attach_1.ogg", "AttachSource0", 0.85f, 45}, {1, "music_1.ogg", "Music", 0.324f, -1}};
  s.audio.musicClip = "music_1.ogg";
  s.audio.musicVolume = 0.324f;
  // Muting is reported beside the sounds and does not alter them: the music's clip and its volume
  // of 0.324 are still expected below.
  s.audio.muted = true;
  auto j = nlohmann::ordered_json::parse(BoardStateToJson(s))["audio"];
  std::string keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys += it.key() + " ";
  EXPECT_EQ(keys, "sounds music muted ");
  EXPECT_EQ(j["sounds"][0], nlohmann::ordered_json::parse(
                                R"({"frame": 12, "clip": "attach_1.ogg", "source": "AttachSource0", "volume": 0.85, "endFrame": 45})"));
  EXPECT_TRUE(j["sounds"][1]["endFrame"].is_null()) << "a loop still playing has no end";
  EXPECT_EQ(j["music"]["clip"], "music_1.ogg");
  EXPECT_EQ(j["music"]["volume"].get<double>(), 0.324);
  EXPECT_EQ(j["muted"], true);
  EXPECT_TRUE(nlohmann::json::parse(BoardStateToJson(BoardState{}))["audio"]["music"].is_null());
}

TEST(StateFile, TheSearchBlockSaysWhetherKeySRunsHowFarAndWhatItFound) {
  BoardState s;
  EXPECT_EQ(nlohmann::json::parse(BoardStateToJson(s))["search"],
            nlohmann::json::parse(R"({"running": false, "nodes": 0, "result": null})"));
  // A search that has ended keeps its node count, so 134 stays readable next to the result.
  s.searchNodes = 134;
  s.searchResult = "won";
  EXPECT_EQ(nlohmann::json::parse(BoardStateToJson(s))["search"],
            nlohmann::json::parse(R"({"running": false, "nodes": 134, "result": "won"})"));
  s.searchRunning = true;
  // An empty result means none yet, and it is written as null and not as an empty string.
  s.searchResult.clear();
  EXPECT_EQ(nlohmann::json::parse(BoardStateToJson(s))["search"]["result"], nullptr);
}

TEST(StateFile, NoBoardMeansNullCircleNames) {
  auto j = nlohmann::json::parse(BoardStateToJson(BoardState{}));
  EXPECT_TRUE(j["first"].is_null());
  EXPECT_TRUE(j["current"].is_null());
  EXPECT_TRUE(j["circles"].empty());
  EXPECT_TRUE(j["log"].empty());
}

}  // namespace
