// Interstitial pacing by counted wins and by the timer, and the advert reports.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/AdManager.h"

using namespace servicestest;

namespace {
// Plays short sessions and checks when an interstitial becomes due, what taking it changes and
// what is reported. Counted wins and a running timer can each make one due; taking it clears both
// flags, sets the win count back to zero, stores the new total and sends the report. The pacing
// numbers are set on the live instance once play is reached, while the flags are static and can be
// read without it. Ads() dereferences that instance, so it may be called only while one exists.
AdManager& Ads() { return *AdManager::Instance; }

bool Due() { return AdManager::ShouldShowAd && AdManager::InterstitialReady; }

// Pacing on level 1 with a long timer, so only the count decides.
void CountOnly(int before, int count) {
  Ads().NumberOfLevelsBeforeAds = before;
  Ads().NextAdLevelCount = count;
  Ads().NextAdDuration = 1000;
}
}  // namespace

TEST(Ads, CountedWinsMakeAnInterstitialDueAndTakingItReportsAndCountsIt) {
  std::string dir = FreshDataDir("ads_count");
  {
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_TRUE(AdManager::Instance);
    CountOnly(2, 3);
    AdManager::LevelComplete();
    EXPECT_EQ(Ads().LevelsPlayed(), 0) << "level 1 is below NumberOfLevelsBeforeAds";
    EXPECT_FALSE(Ads().TimerRunning());
    CountOnly(1, 3);
    // Due() is read before each win, so it must be false after 0, 1 and 2 counted wins and turn
    // true only with the third.
    for (int win = 1; win <= 3; ++win) {
      EXPECT_FALSE(Due()) << win;
      AdManager::LevelComplete();
    }
    EXPECT_TRUE(Due()) << "after the 3rd counted win";
    EXPECT_TRUE(Ads().TimerRunning());
    AdManager::ShowInterstitial();
    EXPECT_FALSE(AdManager::ShouldShowAd);
    EXPECT_FALSE(AdManager::InterstitialReady);
    EXPECT_EQ(Ads().LevelsPlayed(), 0);
    EXPECT_EQ(s.State().Key("Total_Ads_Shown"), 1);
    // Taking the advert leaves no change waiting for a flush, so the new total is already stored
    // before the session ends.
    EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
    Json params = Events("Monetization").at(0)["params"];
    EXPECT_EQ(params, Json::parse(R"({"Ad_Type":"Interstitial","Level":"1"})"));
    // Besides the single event, each of the two parameters goes out as a hit of its own.
    EXPECT_EQ(HitCount("Monetization", "Level", "", 1), 1);
    EXPECT_EQ(HitCount("Monetization", "Ad_Type", "Interstitial", -1), 1);

    // With the count at 1 or less, every counted win takes one.
    CountOnly(1, 0);
    AdManager::LevelComplete();
    EXPECT_TRUE(Due());
  }
  // The total survives a restart.
  GameSession again(Options(dir, Levels(2)));
  ASSERT_TRUE(ReachPlay(again));
  EXPECT_EQ(Ads().TotalAdsShown(), 1);
  EXPECT_FALSE(AdManager::ShouldShowAd);
}

TEST(Ads, TheTimerMakesOneDueAndRestartsWhenAnAdvertIsTaken) {
  GameSession s(Options(FreshDataDir("ads_timer"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  Ads().NumberOfLevelsBeforeAds = 1;
  Ads().NextAdLevelCount = 2;
  Ads().NextAdDuration = 1.0f;
  AdManager::LevelComplete();  // starts the 1 s timer
  // At 0.6 s the 1 s timer is still running, so the advert below comes from the second win
  // reaching the count of 2.
  s.RunSeconds(0.6f);
  AdManager::LevelComplete();  // the count makes one due
  ASSERT_TRUE(Due());
  AdManager::ShowInterstitial();
  // The old timer would have made the next one due 0.4 s after this advert.
  s.RunSeconds(0.6f);
  EXPECT_FALSE(Due()) << "two adverts never come close together";
  // 0.6 + 0.5 = 1.1 s after the advert, just past the full second of the restarted timer.
  s.RunSeconds(0.5f);
  EXPECT_TRUE(Due()) << "a full NextAdDuration after the advert";
  EXPECT_FALSE(Ads().TimerRunning());
}

TEST(Ads, ADueAdvertIsTakenWhenTheWonLevelIsFinished) {
  GameSession s(Options(FreshDataDir("ads_flow"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  // With a count of 1 a single win makes an advert due. Finishing the level then takes it, with no
  // direct call to ShowInterstitial here.
  CountOnly(1, 1);
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  EXPECT_EQ(s.State().Key("Total_Ads_Shown"), 1);
  EXPECT_EQ(Events("Monetization").size(), 1u);
}

TEST(Ads, WithNoInstanceOrNoLoggerNothingHappens) {
  GameSessionOptions o = Options(FreshDataDir("ads_none"), Levels(2));
  o.analyticsAvailable = false;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  AdManager::ShowRewarded();
  EXPECT_TRUE(Records("hit").empty());
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Debug, "Analytics not ready: Monetization Ad_Type=Rewarded"), 0)
      << "a rewarded advert without the logger does nothing at all";

  // This reference keeps the manager alive while the static one is null, so it can be put back at
  // the end.
  engine::Ref<AdManager> keep = AdManager::Instance;
  AdManager::Instance = nullptr;
  AdManager::ShouldShowAd = AdManager::InterstitialReady = true;
  AdManager::ShowInterstitial();
  AdManager::LevelComplete();
  EXPECT_TRUE(Due()) << "nothing cleared without an instance";
  EXPECT_EQ(s.State().Key("Total_Ads_Shown"), 0);
  AdManager::Instance = keep;
}

TEST(Ads, ARewardedAdvertIsOnlyReported) {
  GameSession s(Options(FreshDataDir("ads_rewarded"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  AdManager::ShowRewarded();
  EXPECT_EQ(Events("Monetization").at(0)["params"], Json::parse(R"({"Ad_Type":"Rewarded","Level":"1"})"));
  EXPECT_EQ(s.State().Key("Total_Ads_Shown"), 0);
  EXPECT_FALSE(Due());
}
