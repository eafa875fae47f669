// The "services" and "analytics" blocks of a whole-game state file.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/AdManager.h"

using namespace servicestest;

// Takes the state twice, before the sign-in and after a won level, so the signed-in values are
// known to come from this run.
TEST(StateBlocks, ServicesAndAnalyticsReportWhatTheRunDid) {
  // Declared before the session and so destroyed after it: every date the run writes is 1 March at
  // noon.
  FixedClock clock(kMarch1Noon);
  GameSession s(Options(FreshDataDir("state_blocks"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  Json before = Json::parse(s.StateJson());
  EXPECT_FALSE(before["services"]["signedIn"]);
  EXPECT_TRUE(before["services"]["userName"].is_null());
  // Has to come before the win, since a score posted while signed out is dropped and the best
  // below would not be 1.
  ASSERT_TRUE(SignIn(s));
  ASSERT_TRUE(WinWithKey(s));
  Json st = Json::parse(s.StateJson());
  const Json& sv = st["services"];
  EXPECT_TRUE(sv["signedIn"]);
  EXPECT_TRUE(sv["userName"].is_string());
  ASSERT_EQ(sv["achievements"].size(), 8u);
  EXPECT_EQ(sv["achievements"][0]["name"], "Achievement10");
  EXPECT_EQ(sv["achievements"][0]["reportName"], "10_Makara");
  EXPECT_FALSE(sv["achievements"][0]["unlocked"]);
  ASSERT_EQ(sv["leaderboards"].size(), 4u);
  EXPECT_EQ(sv["leaderboards"][0]["name"], "LevelsCompleted");
  EXPECT_EQ(sv["leaderboards"][0]["best"], 1);
  EXPECT_EQ(sv["leaderboards"][0]["bestAt"], "2027-03-01T12:00:00Z");
  EXPECT_EQ(sv["ads"], Json::parse(R"({"shouldShowAd":false,"interstitialReady":false,"levelsPlayed":0,
                                       "totalAdsShown":0,"timerRunning":false})"));
  ASSERT_EQ(sv["reminders"].size(), 3u);
  // One day after the fixed clock.
  EXPECT_EQ(sv["reminders"][0]["fireAt"], "2027-03-02T12:00:00Z");
  // The analytics block is this run's records in order, as the journal file has them.
  ASSERT_TRUE(st["analytics"].is_array());
  // No frame runs after the state was taken, so the journal still holds the same records.
  EXPECT_EQ(st["analytics"], Json(AnalyticsJournal::Current().Records()));
}
