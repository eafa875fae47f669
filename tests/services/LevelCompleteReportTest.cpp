// The report of a won level, written to a real analytics.jsonl by a scripted win.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "app/InputScript.h"
#include "app/SessionInput.h"
#include "hints/HintManager.h"

using namespace servicestest;

// Replays a scripted solution of level 1 through a full session under a fixed clock, then reads
// the journal file back and compares the block of records the win produced. Each script event is
// delivered before the frame it is stamped with runs, and hint statistics are planted on the way
// so the report has known values to carry. Expected counts come from the session's own final
// state. The second test wins with analytics unavailable and expects no such records, yet stored
// statistics.
TEST(LevelCompleteReport, AScriptedLevelOneWinWritesTheEventHitsAndUserPropertiesInOrder) {
  FixedClock clock(kMarch1Noon);
  std::string dir = FreshDataDir("level_complete");
  InputScript script;
  std::string error;
  ASSERT_TRUE(LoadInputScript(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/level_001_solution.json", script, error))
      << error;
  GameSessionOptions o;
  o.dataDir = dir;  // the shipped levels
  GameSession s(o);
  ASSERT_TRUE(s.Ok()) << s.Error();
  size_t next = 0;
  float playTime = 0;
  // The 30 extra frames leave time after the last scripted input for the win to be detected and
  // reported.
  for (long long f = 0; f < script.FramesNeeded() + 30; ++f) {
    while (next < script.events.size() && script.events[next].frame == f) DeliverScriptEvent(s, script.events[next++]);
    if (f == 30) {
      // Two hints spent, the first 1.75 s in: the report carries them, then they are cleared.
      HintManager::HintsUsedThisLevel = 2;
      HintManager::TimeUntilFirstHint = 1.75f;
    }
    // The play time is sampled before each frame and no longer once the game is won, so it keeps
    // the value from just before the winning frame. The report may be one frame ahead of it, hence
    // the tolerance of 1/60 further down.
    bool wonBefore = s.GetPointer() && s.GetPointer()->GameWon;
    if (!wonBefore && BaseSceneController::Instance && BaseSceneController::Instance->CurrentMultiSceneController())
      playTime = BaseSceneController::Instance->CurrentMultiSceneController()->TimeSpentInLevel;
    s.RunFrame();
  }
  ASSERT_TRUE(s.GetPointer() && s.GetPointer()->GameWon);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 0) << "cleared after the report";

  std::vector<Json> lines = ReadJournal(JournalPath(dir));
  EXPECT_EQ(lines, AnalyticsJournal::Current().Records()) << "the file holds exactly this run's records";
  size_t first = 0;
  while (first < lines.size() && Brief(lines[first]) != "event LevelComplete_1") ++first;
  // If the event was never found, first equals lines.size() and the test stops here, before the
  // loop below would read past the end. The 14 records are one event, nine hits and four user
  // properties.
  ASSERT_GE(lines.size(), first + 14);
  std::vector<std::string> order;
  for (size_t i = first; i < first + 14; ++i) order.push_back(Brief(lines[i]));
  const GameState st = s.State();
  const std::string attaches = std::to_string(st.board.attachCount);
  // Hits carry whole numbers cut off towards zero, so the planted 1.75 s appears as 1 in its hit
  // while the event keeps 1.75.
  const std::string seconds = std::to_string(static_cast<int>(playTime));
  const std::vector<std::string> expected = {
      "event LevelComplete_1",
      "hit LevelComplete/Level_1/Play_Time=" + seconds,
      "hit LevelComplete/Level_1/Hints_Used=2",
      "hit LevelComplete/Level_1/Time_Until_First_Hint=1",
      "hit LevelComplete/Level_1/Total_Attaches=" + attaches,
      "hit LevelComplete/Level_1/Total_Detaches=" + std::to_string(st.board.detachCount),
      "hit Player_Report/Level_1/LastPlayedLevel=1",
      "hit Player_Report/Level_1/Total_Play_Time=" + seconds,
      "hit Player_Report/Level_1/Levels_Completed=1",
      "hit Player_Report/Level_1/Total_Ads_Shown=0",
      "user_property Last_Played_Level=1",
      "user_property Total_Play_Time=" + seconds,
      "user_property Levels_Completed=1",
      "user_property Total_Ads_Shown=0",
  };
  EXPECT_EQ(order, expected);

  const Json& event = lines[first];
  EXPECT_EQ(event["channel"], "analytics");
  EXPECT_EQ(event["time"], "2027-03-01T12:00:00.000Z");
  EXPECT_GT(event["frame"].get<long long>(), 60);
  // Parameters in their order and with their types: floats stay floats.
  std::vector<std::string> names;
  // The expected order is not alphabetical, so this also depends on Json keeping its keys in
  // insertion order.
  for (auto it = event["params"].begin(); it != event["params"].end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names, (std::vector<std::string>{"Play_Time", "Hints_Used", "Time_Until_First_Hint", "Total_Attaches",
                                             "Total_Detaches"}));
  EXPECT_TRUE(event["params"]["Play_Time"].is_number_float());
  EXPECT_NEAR(event["params"]["Play_Time"].get<double>(), playTime, 1.0 / 60);
  EXPECT_TRUE(event["params"]["Hints_Used"].is_number_integer());
  EXPECT_EQ(event["params"]["Time_Until_First_Hint"], 1.75);
  EXPECT_EQ(event["params"]["Total_Attaches"], st.board.attachCount);
  EXPECT_GE(st.board.attachCount, 1);
  // Covers first + 1 to first + 9, the nine hits; the user properties after them are left out.
  for (size_t i = first + 1; i < first + 10; ++i) EXPECT_EQ(lines[i]["channel"], "hits");
}

TEST(LevelCompleteReport, SkippedWithoutAnalyticsButTheStatisticsAreStored) {
  std::string dir = FreshDataDir("level_complete_off");
  GameSessionOptions o = Options(dir, Levels(2));
  // Makes the start-up check fail with UnavailableMissing, the error the end of the test expects
  // exactly once.
  o.analyticsAvailable = false;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_TRUE(Records("event").empty());
  EXPECT_TRUE(Records("hit").empty());
  EXPECT_EQ(s.State().Key("Levels_Completed"), 1);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error,
                               "Could not resolve all analytics dependencies: UnavailableMissing"),
            1);
}
