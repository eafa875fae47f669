// A reminder that came due while the game was closed shows once as a card.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "services/ServiceClock.h"
#include "ui/ReminderCard.h"

using namespace flowtest;

// Three sessions share one data folder while the test clock moves between them: nothing is due in
// the first, the second starts two days later and shows the card for kShowSeconds, and the third
// must not show it again.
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
  // The clock still stands two days on, so the card stays away because it was shown and not
  // because of the time.
  GameSession again(Options(dir, Levels(2)));
  ASSERT_TRUE(ReachPlay(again));
  EXPECT_FALSE(ReminderCard::IsShowing()) << "shown once";
  ServiceClock::SetForTest(-1);
}
