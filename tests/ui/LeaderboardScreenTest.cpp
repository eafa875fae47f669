// The leaderboard button signs the player in and opens the game's own
// leaderboard and achievements screen; its close button hides it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../flow/FlowFixture.h"
#include "engine/ui/WidgetQuery.h"
#include "services/PlatformServiceManager.h"
#include "ui/LeaderboardScreen.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
// Drives the leaderboard through taps on named widgets, as a player would, and checks what opens
// and what it says. Most tests first win level 1 to reach level 2, then tap Home and Leaderboard.
// The session's sign-in mode decides how the request ends, and the answer arrives only after some
// time has been run. Tap returns false when the widget is not found, so an ASSERT around it stops
// the test at the step that went wrong.
bool Tap(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  if (!engine::FindWidget(s.Engine(), name, w)) return false;
  s.TapScreen(w.rect.Center());
  return true;
}
}  // namespace

TEST(LeaderboardScreen, TheButtonSignsInThenShowsBestScoresAndAchievements) {
  std::vector<LevelData> levels = Levels(2);
  // Set on the first level because that is the one the test wins.
  levels[0].achievements = {"FirstDouble"};
  GameSessionOptions o = Options(FreshDataDir("leaderboard_screen"), levels);
  // Chosen here for the screenshot; the other tests take none and keep the default from Options.
  o.backend = engine::EngineConfig::Backend::Offscreen;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  // Signed in beforehand, so three frames after the tap are enough for the screen to open; the
  // signed-out tests run 1.5 seconds.
  ASSERT_TRUE(SignIn(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  ASSERT_TRUE(Tap(s, "Home"));
  s.RunSeconds(0.5f);
  ASSERT_TRUE(Tap(s, "Leaderboard"));
  s.RunFrames(3);
  ASSERT_TRUE(LeaderboardScreen::IsOpen());
  // Exactly one hit, labelled with the level reached, not the level won.
  EXPECT_EQ(HitCount("UI_Interarction", "Leaderboard_Button", "Level_2", -1), 1);
  std::string shot = UniqueTempPath("leaderboard_screen.png");
  EXPECT_TRUE(s.Screenshot(shot));
  EXPECT_TRUE(std::filesystem::exists(shot));
  ASSERT_TRUE(Tap(s, "LeaderboardClose"));
  s.RunFrames(2);
  EXPECT_FALSE(LeaderboardScreen::IsOpen());
}

TEST(LeaderboardScreen, SignedOutTheButtonOpensTheScreenOnlyAfterTheSignIn) {
  for (SignInMode mode : {SignInMode::Ok, SignInMode::Cancel}) {
    GameSessionOptions o = Options(FreshDataDir("leaderboard_sign_in"), Levels(2));
    o.signIn = mode;
    GameSession s(o);
    ASSERT_TRUE(ReachPlay(s));
    // Past the first opening, where the menu is offered.
    ASSERT_TRUE(WinWithKey(s));
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, 2));
    ASSERT_TRUE(Tap(s, "Home"));
    s.RunSeconds(0.5f);
    ASSERT_TRUE(Tap(s, "Leaderboard"));
    // Checked before any more time runs: the tap alone must not open the screen while the sign-in
    // is still pending.
    EXPECT_FALSE(LeaderboardScreen::IsOpen());
    s.RunSeconds(1.5f);
    EXPECT_EQ(LeaderboardScreen::IsOpen(), mode == SignInMode::Ok);
    // The stored key records the refusal: 1 after a cancelled sign-in, 0 after a successful one.
    EXPECT_EQ(s.State().Key("PlayerDidNotLogIn"), mode == SignInMode::Ok ? 0 : 1);
    EXPECT_EQ(LeaderboardScreen::IsSignInFailedShown(), mode != SignInMode::Ok) << "a failed sign-in says so";
  }
}

TEST(LeaderboardScreen, AFailedOrCancelledSignInSaysSoAndOffersToTryAgain) {
  for (SignInMode mode : {SignInMode::Fail, SignInMode::Cancel}) {
    GameSessionOptions o = Options(FreshDataDir("leaderboard_sign_in_failed"), Levels(2));
    o.signIn = mode;
    GameSession s(o);
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_TRUE(WinWithKey(s));
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, 2));
    ASSERT_TRUE(Tap(s, "Home"));
    s.RunSeconds(0.5f);
    ASSERT_TRUE(Tap(s, "Leaderboard"));
    s.RunSeconds(1.5f);
    engine::WidgetInfo w;
    ASSERT_TRUE(engine::FindWidget(s.Engine(), "SignInFailedPanel", w));
    int said = 0;
    // Each comparison adds 0 or 1, so the sum is the number of active widgets with exactly this
    // text, and a doubled message would fail.
    for (const auto& x : engine::ActiveWidgets(s.Engine())) said += x.hasText && x.text == "Could not sign in";
    EXPECT_EQ(said, 1);
    // Taken before the panel's buttons are tapped, so the check at the end covers both the retry
    // and the close.
    int attaches = s.State().board.attachCount;
    // Try again: the sign-in is asked for once more, and (failing again) says so again.
    ASSERT_TRUE(Tap(s, "SignInRetry"));
    s.RunFrames(2);
    // The panel has to go away first; otherwise the check after the wait could be seeing the old
    // message instead of a new one.
    EXPECT_FALSE(LeaderboardScreen::IsSignInFailedShown());
    s.RunSeconds(1.5f);
    EXPECT_TRUE(LeaderboardScreen::IsSignInFailedShown());
    ASSERT_TRUE(Tap(s, "SignInFailedClose"));
    s.RunFrames(2);
    EXPECT_FALSE(LeaderboardScreen::IsSignInFailedShown());
    EXPECT_FALSE(LeaderboardScreen::IsOpen());
    EXPECT_EQ(s.State().board.attachCount, attaches) << "no tap went through to the board";
  }
}

TEST(LeaderboardScreen, SigningInAfterWinsShowsTheStoredBestsAtOnce) {
  GameSessionOptions o = Options(FreshDataDir("leaderboard_bests"), Levels(3));
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  // Winning level 1 leads to 2 and winning 2 leads to 3, which is why the session needs three
  // levels.
  for (int level : {1, 2}) {
    ASSERT_TRUE(WinWithKey(s)) << level;
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, level + 1));
  }
  // The wins must happen signed out, or the test would not show that earlier results appear after
  // a later sign-in.
  ASSERT_FALSE(PlatformServiceManager::IsLoggedIn()) << "every start begins signed out";
  ASSERT_TRUE(Tap(s, "Home"));
  s.RunSeconds(0.5f);
  ASSERT_TRUE(Tap(s, "Leaderboard"));
  s.RunSeconds(1.5f);
  ASSERT_TRUE(LeaderboardScreen::IsOpen());
  GameState st = s.State();
  std::vector<std::string> texts;
  for (const auto& x : engine::ActiveWidgets(s.Engine()))
    if (x.hasText) texts.push_back(x.text);
  // Matches a whole text, so "2" is not found inside "12".
  auto shows = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  // The expected number comes from the stored state, and the cast keeps decimals out of it: a
  // floating value would print as 3.000000.
  EXPECT_TRUE(shows(std::to_string(static_cast<long long>(st.Key("LastPlayedLevel"))))) << "levels reached";
  EXPECT_TRUE(shows(std::to_string(static_cast<long long>(st.Key("Circles_Connected"))))) << "pegs wrapped";
  EXPECT_FALSE(shows("No score yet")) << ::testing::PrintToString(texts);
}

TEST(LeaderboardScreen, DatesAndTimesReadAsAPlayerWritesThem) {
  EXPECT_EQ(LeaderboardScreen::ShortDate("2026-12-24T09:05:03Z"), "24 Dec 2026");
  EXPECT_EQ(LeaderboardScreen::ShortDate(""), "");
  EXPECT_EQ(LeaderboardScreen::ValueText(3, 59), "0 m 59 s");
  // 3900 seconds are one hour and 300 seconds, so 5 minutes, padded to two digits; from an hour up
  // the seconds are dropped. With 0 as the first argument the value stays a plain number.
  EXPECT_EQ(LeaderboardScreen::ValueText(3, 3900), "1 h 05 m");
  EXPECT_EQ(LeaderboardScreen::ValueText(0, 12), "12");
}
