// A reminder that came due while the game was closed shows once as a card.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "flow/GamePrefs.h"
#include "services/ServiceClock.h"
#include "ui/ReminderCard.h"

using namespace flowtest;

TEST(ReminderCard, ADueReminderShowsAsACardForAFewSecondsAtTheNextStart) {
  const long long start = 1803902400000LL, day = 24LL * 3600 * 1000;
  ServiceClock::SetForTest(start);
  std::string dir = FreshDataDir("reminder_card");
  {
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_FALSE(ReminderCard::IsShowing()) << "nothing was due";
  }
  ServiceClock::SetForTest(start + 2 * day);
  {
    GameSessionOptions o = Options(dir, Levels(2));
    o.backend = engine::EngineConfig::Backend::Offscreen;
    GameSession s(o);
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_TRUE(ReminderCard::IsShowing());
    EXPECT_TRUE(s.Screenshot(UniqueTempPath("reminder_card.png")));
    EXPECT_EQ(ReminderCard::Text(), "You had a great run yesterday! Think you can get to the end of the game?");
    s.RunSeconds(ReminderCard::kShowSeconds);
    EXPECT_FALSE(ReminderCard::IsShowing());
  }
  GameSession again(Options(dir, Levels(2)));
  ASSERT_TRUE(ReachPlay(again));
  EXPECT_FALSE(ReminderCard::IsShowing()) << "shown once";
  ServiceClock::SetForTest(-1);
}

// A game that finds its save held by another copy plays on that progress in
// memory, and says once on screen (and in the log) that it will not save.
TEST(ReminderCard, ARunThatCannotSaveSaysSoOnceOnScreen) {
  std::string dir = FreshDataDir("not_saving_card");
  {
    GameSession s(Options(dir, Levels(3)));
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_TRUE(WinWithKey(s));
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, 2));
    EXPECT_FALSE(ReminderCard::IsShowing()) << "a saving run says nothing";
  }
  engine::KeyValueStore holder;  // the other copy of the game
  ASSERT_TRUE(holder.Open(dir + "/" + GamePrefs::kFileName));
  engine::Log::Clear();
  GameSession s(Options(dir, Levels(3)));
  ASSERT_TRUE(s.Ok()) << s.Error();
  EXPECT_TRUE(GamePrefs::Store().IsInMemory());
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(s.State().level, 2) << "plays on from the stored progress";
  EXPECT_TRUE(ReminderCard::IsShowing());
  EXPECT_EQ(ReminderCard::Title(), ReminderCard::kNotSavingTitle);
  EXPECT_EQ(ReminderCard::Text(), "Another copy of the game is using this save; this one plays on a copy.");
  int said = 0;
  for (const auto& l : engine::Log::Lines()) said += l.text.find("progress will not be saved") != std::string::npos;
  EXPECT_EQ(said, 1);
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 3));
  EXPECT_EQ(holder.GetInt("LastPlayedLevel"), 2);
  holder.Close();
  engine::KeyValueStore disk;
  ASSERT_TRUE(disk.OpenCopy(dir + "/" + GamePrefs::kFileName));
  EXPECT_EQ(disk.GetInt("LastPlayedLevel"), 2) << "the copy's win stays in memory";
  s.RunSeconds(ReminderCard::kShowSeconds);
  EXPECT_FALSE(ReminderCard::IsShowing());
}
