// Sign-in to the local game services, the leaderboard screen request, and
// achievements won while signed out.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/KeyValueStore.h"
#include "flow/GamePrefs.h"
#include "flow/ModalPanels.h"

using namespace servicestest;

namespace {
// Dereferences the active services with no null check, so a test may call it only while its
// GameSession is alive.
LocalGameServices& Local() { return *LocalGameServices::Active(); }
}  // namespace

TEST(SignIn, FailureOrCancelStoresTheFlagClosesTheWaitAndOpensNothing) {
  // Both outcomes must leave the same traces, so one body checks them; each mode gets its own data
  // folder, so a flag stored by the first cannot pass the check for the second.
  for (SignInMode mode : {SignInMode::Fail, SignInMode::Cancel}) {
    std::string dir = FreshDataDir(mode == SignInMode::Fail ? "sign_in_fail" : "sign_in_cancel");
    {
      GameSessionOptions o = Options(dir, Levels(2));
      o.signIn = mode;
      GameSession s(o);
      ASSERT_TRUE(ReachPlay(s));
      // Opened by hand before the request, so that finding it closed further down shows that the
      // failed sign-in closed it.
      ModalPanels::OpenAsync();
      PlatformServiceManager::ShowLeaderBoard();
      EXPECT_TRUE(Local().SigningIn());
      // Five frames end before the sign-in delay does, so the flag must still be 0 here; it may
      // change only once the outcome is known.
      s.RunFrames(5);
      EXPECT_EQ(s.State().Key("PlayerDidNotLogIn"), 0) << "the sign-in takes a moment";
      s.RunSeconds(LocalGameServices::kDefaultSignInDelay);
      EXPECT_FALSE(Local().SigningIn());
      EXPECT_FALSE(PlatformServiceManager::IsLoggedIn());
      EXPECT_EQ(s.State().Key("PlayerDidNotLogIn"), 1);
      EXPECT_FALSE(GamePrefs::HasUnflushedChanges()) << "flushed at once";
      EXPECT_FALSE(BaseSceneController::IsAsyncOpen) << "the waiting panel is closed";
      EXPECT_EQ(Local().ScreenRequests(), 0) << "no screen opened";
      EXPECT_TRUE(Records("login").empty());
      EXPECT_TRUE(Records("user_id").empty());
    }
    // The session's scope has ended, so this reads what reached the disk, not the session's state
    // in memory.
    engine::KeyValueStore kv;
    ASSERT_TRUE(kv.Open(dir + "/kaveli.db"));
    EXPECT_EQ(kv.GetInt("PlayerDidNotLogIn"), 1);
  }
}

TEST(SignIn, SuccessLogsTheLoginAndUserIdOnceThenOpensTheScreen) {
  std::string dir = FreshDataDir("sign_in_ok");
  std::string name;
  {
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_FALSE(PlatformServiceManager::IsLoggedIn()) << "nothing signs in at start-up";
    PlatformServiceManager::ShowLeaderBoard();
    // Both presses are honoured once the sign-in succeeds, hence two screen requests below, but
    // they share one sign-in, hence a single login record and a single user_id record.
    PlatformServiceManager::ShowLeaderBoard();  // a second press while waiting
    ASSERT_TRUE(s.RunUntil([] { return PlatformServiceManager::IsLoggedIn(); }, 120));
    name = Local().UserName();
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(Local().PopupsAtTop());
    EXPECT_EQ(Local().ScreenRequests(), 2);
    ASSERT_EQ(Records("login").size(), 1u);
    ASSERT_EQ(Records("user_id").size(), 1u);
    EXPECT_EQ(Records("user_id")[0]["value"], name);
    EXPECT_EQ(s.State().Key("PlayerDidNotLogIn"), 0);
    // Signed in, the screen opens at once.
    PlatformServiceManager::ShowLeaderBoard();
    EXPECT_EQ(Local().ScreenRequests(), 3);
  }
  // The profile is kept: the next start signs in as the same player.
  GameSession again(Options(dir, Levels(2)));
  ASSERT_TRUE(ReachPlay(again));
  // Only the profile survives a restart, not the signed-in state, so the name can be compared only
  // after signing in again.
  EXPECT_FALSE(PlatformServiceManager::IsLoggedIn());
  ASSERT_TRUE(SignIn(again));
  EXPECT_EQ(Local().UserName(), name);
}

TEST(SignIn, AnAchievementWonSignedOutIsKeptAndReportedAtTheNextSignIn) {
  // Declared before the sessions, so it is destroyed after them and they never run on the real
  // clock.
  FixedClock clock(kMarch1Noon);
  std::string dir = FreshDataDir("pending_achievement");
  std::vector<LevelData> levels = Levels(2);
  // Winning the level must queue the first name only; "nill" leaves no entry in the pending list
  // checked below.
  levels[0].achievements = {"Achievement10", "nill"};
  {
    GameSession s(Options(dir, levels));
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_TRUE(WinWithKey(s));
    EXPECT_TRUE(Events("Achievement_Report").empty()) << "not reported while signed out";
    EXPECT_EQ(PlatformServiceManager::PendingAchievements(), std::vector<std::string>{"Achievement10"});
    // Unlike achievements, scores have no pending list: one posted while signed out is lost, and
    // -1 here means that none was recorded.
    EXPECT_EQ(BestScore(LeaderBoardType::LevelsCompleted), -1) << "scores posted signed out are dropped";
  }
  // Kept in the save database across runs.
  clock.Set(kMarch1Noon + kDay);
  GameSession s(Options(dir, levels));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(PlatformServiceManager::PendingAchievements(), std::vector<std::string>{"Achievement10"});
  ASSERT_TRUE(SignIn(s));
  std::vector<Json> reports = Events("Achievement_Report");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["params"]["Achievement"], "10_Makara");
  EXPECT_EQ(HitCount("Achievement_Report", "Achievement", "10_Makara", -1), 1);
  EXPECT_TRUE(PlatformServiceManager::PendingAchievements().empty());
  // The list holds locked achievements too, so its size stays 8 whatever has been won. The unlock
  // date is 2 March, the day of the report, although the level was won on 1 March.
  std::vector<AchievementRecord> all = Local().Achievements();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_TRUE(all[0].unlocked);
  EXPECT_EQ(all[0].unlockedAt, "2027-03-02T12:00:00Z");
  for (size_t i = 1; i < all.size(); ++i) EXPECT_FALSE(all[i].unlocked) << all[i].id;
}

TEST(SignIn, ScoresKeepTheBestValueAndItsDate) {
  FixedClock clock(kMarch1Noon);
  GameSession s(Options(FreshDataDir("best_scores"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::CirclesConnected, 12LL);
  // The lower score comes a day later, so a date refreshed by mistake would show: 9 after 12 must
  // leave both the 12 and its date of 1 March.
  clock.Set(kMarch1Noon + kDay);
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::CirclesConnected, 9LL);
  // A value outside the four kept boards must be ignored: the checks below still find four
  // records, and the three other than CirclesConnected remain unposted.
  PlatformServiceManager::ReportLeaderboard(static_cast<LeaderBoardType>(7), 99LL);
  std::vector<ScoreRecord> scores = Local().Scores();
  ASSERT_EQ(scores.size(), 4u);
  EXPECT_EQ(scores[2].type, LeaderBoardType::CirclesConnected);
  EXPECT_EQ(scores[2].best, 12);
  EXPECT_EQ(scores[2].bestAt, "2027-03-01T12:00:00Z");
  for (int i : {0, 1, 3}) EXPECT_FALSE(scores[i].posted);
}
