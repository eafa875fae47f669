// analytics.jsonl: appended line by line across runs, never rewritten, and
// the logger's start-up check really asks whether it can be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "app/LevelSession.h"
#include "TestFiles.h"

using namespace servicestest;

TEST(AnalyticsJournal, RunsAppendAndNeverRewriteEarlierLines) {
  std::string dir = FreshDataDir("journal_append");
  std::string path = JournalPath(dir);
  {
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    PlatformServiceManager::ReportEvent("UI_Interaction_Home", "Level", 1LL, false);
    // Each record is on disk as soon as it is sent.
    EXPECT_EQ(ReadJournal(path).back()["name"], "UI_Interaction_Home");
  }
  // A crash cut the last line short: the next record starts on a line of its own.
  { std::ofstream(path, std::ios::binary | std::ios::app) << "{\"time\":\"2027-"; }
  std::string before = Slurp(path);
  {
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_EQ(AnalyticsJournal::Current().Records().size(), 2u) << "this run's records only: two screen hits";
  }
  std::string after = Slurp(path);
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after[before.size()], '\n');
  std::istringstream lines(after.substr(before.size() + 1));
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    EXPECT_FALSE(Json::parse(line, nullptr, false).is_discarded()) << line;
    ++n;
  }
  EXPECT_EQ(n, 2);
}

TEST(AnalyticsJournal, AJournalThatCannotBeWrittenFailsTheStartUpCheck) {
  std::string dir = FreshDataDir("journal_blocked");
  std::filesystem::create_directories(JournalPath(dir));  // a folder where the file should be
  GameSession s(Options(dir, Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_FALSE(BaseSceneController::AnalyticsReady);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error,
                               "Could not resolve all analytics dependencies: UnavailablePermission"),
            1);
  // The game plays on; screen hits stay in this run's records.
  EXPECT_FALSE(Records("screen").empty());
  ASSERT_TRUE(WinWithKey(s));
}

TEST(AnalyticsJournal, ALevelPlayedByItselfWritesNoJournal) {
  LevelSession level(Level(1));
  level.RunFrames(5);
  EXPECT_TRUE(AnalyticsJournal::Current().Path().empty());
  PlatformServiceManager::ReportScreen("Level 1");
  EXPECT_EQ(AnalyticsJournal::Current().Records().size(), 1u) << "kept in memory";
}
