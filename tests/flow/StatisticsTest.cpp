// The statistics step of each win and the store's flush points.
#include <gtest/gtest.h>

#include <climits>

#include "FlowFixture.h"
#include "engine/Log.h"
#include "flow/GamePrefs.h"
#include "services/AdManager.h"
#include "hints/HintManager.h"

using namespace flowtest;

namespace {
// Two circles 2.5 apart on a vertical line: the rope around both is two
// straight pieces of 2.5 (outer) or 2.29 (inner), 2 whole units each.
LevelData TwoPegs(int number) {
  // Only the second circle is moved. The first stays where Level put it, so the 2.5 spacing rests
  // on that placement, and every rope length expected below depends on it.
  LevelData l = Level(number, 2);
  l.circles[1].x = 0;
  l.circles[1].y = 0.5f;
  return l;
}

}  // namespace

// Two wins in a row show that the counters add up instead of being overwritten. Both levels have
// the same two pegs, so the second win doubles circles and rope: 2 to 4 and 4 to 8.
TEST(Statistics, EachWinAddsItsCirclesRopeAndWholeSeconds) {
  std::vector<LevelData> levels = {TwoPegs(1), TwoPegs(2), TwoPegs(3)};
  GameSession s(Options(FreshDataDir("stats"), levels));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  // The level has been shown 59.9 s by the win: 59 whole seconds count.
  BaseSceneController::Instance->CurrentMultiSceneController()->TimeSpentInLevel = 59.9f - 2.0f / 60;
  // The baseline is taken after sign-in and just before the win, so that only flushes of the
  // statistics step are counted.
  int flushes = GamePrefs::FlushCount();
  ASSERT_TRUE(WinWithKey(s));
  GameState one = s.State();
  EXPECT_EQ(one.Key("Levels_Completed"), 1);
  EXPECT_EQ(one.Key("Circles_Connected"), 2);
  // Each straight piece is cut to whole units before adding: 2 + 2 = 4. Cutting the sum of two
  // outer pieces, 2.5 + 2.5, would give 5.
  EXPECT_EQ(one.Key("Meters_Of_Rope"), 4);
  // The fraction is dropped, not rounded: 59.9 s would round to 60.
  EXPECT_EQ(one.Key("Total_Play_Time"), 59);
  EXPECT_EQ(one.Key("LastPlayedLevel"), 2) << "the progress to the next level is stored with the win";
  EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1) << "one flush at the end of the step";
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
  // This board takes the level reached, not the Levels_Completed counter. The two are equal here
  // and differ in the replay test below.
  EXPECT_EQ(BestScore(LeaderBoardType::LevelsCompleted), 1);
  EXPECT_EQ(BestScore(LeaderBoardType::CirclesConnected), 2);
  EXPECT_EQ(BestScore(LeaderBoardType::MetersOfRope), 4);
  EXPECT_EQ(BestScore(LeaderBoardType::TimePlayed), 59);

  // The tap's progress step finds LastPlayedLevel raised already: nothing more to flush.
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  EXPECT_EQ(s.State().Key("LastPlayedLevel"), 2);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1);

  // Reset after level 2 is in, so that this win adds less than one whole second and the total
  // stays at 59.
  BaseSceneController::Instance->CurrentMultiSceneController()->TimeSpentInLevel = 0;
  ASSERT_TRUE(WinWithKey(s));
  GameState two = s.State();
  EXPECT_EQ(two.Key("Levels_Completed"), 2);
  EXPECT_EQ(two.Key("Circles_Connected"), 4);
  EXPECT_EQ(two.Key("Meters_Of_Rope"), 8);
  EXPECT_EQ(two.Key("Total_Play_Time"), 59);
  EXPECT_EQ(two.Key("LastPlayedLevel"), 3);
  EXPECT_EQ(BestScore(LeaderBoardType::LevelsCompleted), 2) << "the level reached before this win's progress";
  EXPECT_EQ(BestScore(LeaderBoardType::CirclesConnected), 4);
  EXPECT_EQ(BestScore(LeaderBoardType::MetersOfRope), 8);
}

// The highest level reached and the number of wins are kept apart: a replayed level raises the
// second but not the first.
TEST(Statistics, ReplayingAnEarlierLevelKeepsTheHighestReached) {
  std::string dir = FreshDataDir("replay");
  ASSERT_TRUE(GamePrefs::Open(dir));
  GamePrefs::SetInt(Prefs::LastPlayedLevel, 3);
  GamePrefs::SetInt(Prefs::LevelsCompleted, 5);
  // The values have to be on disk and the store closed before the session opens the same
  // directory.
  GamePrefs::Flush();
  GamePrefs::Close();
  GameSession s(Options(dir, Levels(4)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  BaseSceneController::LoadLevel(1);
  ASSERT_TRUE(ReachLevel(s, 1));
  engine::Log::Clear();
  ASSERT_TRUE(WinWithKey(s));
  GameState st = s.State();
  EXPECT_EQ(st.Key("LastPlayedLevel"), 3);
  // 5 stored wins plus this one. The score below is still 3, the highest level reached.
  EXPECT_EQ(st.Key("Levels_Completed"), 6);
  EXPECT_EQ(BestScore(LeaderBoardType::LevelsCompleted), 3);
  // The next level after 1 is 2, below what was reached: the progress step writes nothing.
  int flushes = GamePrefs::FlushCount();
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  EXPECT_EQ(s.State().Key("LastPlayedLevel"), 3);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes);
}

// Names in the level data are mapped to the identifiers that get reported. A name with no mapping
// gives one warning and does not stop the others.
TEST(Statistics, LevelAchievementsAreReportedAtTheWin) {
  LevelData l = TwoPegs(1);
  l.achievements = {"Achievement10", "FirstDouble", "NoSuchThing"};
  GameSession s(Options(FreshDataDir("achievements"), {l, TwoPegs(2)}));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_EQ(HitCount("Achievement_Report", "Achievement", "10_Makara", -1), 1);
  EXPECT_EQ(HitCount("Achievement_Report", "Achievement", "Make_It_Double", -1), 1);
  // Counting over the whole list also shows that nothing besides the two known names was unlocked.
  int unlocked = 0;
  for (const AchievementRecord& a : LocalGameServices::Active()->Achievements()) unlocked += a.unlocked ? 1 : 0;
  EXPECT_EQ(unlocked, 2);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Unknown achievement 'NoSuchThing'"), 1);
}

TEST(Statistics, HintCountGrowsWithTheCircles) {
  struct Case {
    int circles, hints;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {7, 2}, {8, 3}, {12, 3}, {13, 4}};
  // The cases sit on both sides of each step: up to 2 circles give 1 hint, 3 to 7 give 2, 8 to 12
  // give 3, and 13 gives 4.
  for (const Case& c : cases) EXPECT_EQ(BaseSceneController::HintCountFor(c.circles), c.hints) << c.circles;

  GameSession s(Options(FreshDataDir("hint_count"), {Level(1, 8), Level(2)}));
  ASSERT_TRUE(ReachPlay(s));
  // The level's count is stored; every reader still sees hints that never run out.
  ASSERT_NE(HintManager::Instance, nullptr);
  EXPECT_EQ(HintManager::Instance->StoredHintCount(), 3);
  EXPECT_EQ(HintManager::HintCount(), HintManager::kUnlimitedHints);
}

TEST(Statistics, NothingInPlayRemovesKeysOrFlushesOutsideItsPoints) {
  GameSession s(Options(FreshDataDir("quiet"), Levels(3)));
  // Taken once the session exists, so a flush during its construction does not count.
  int flushes = GamePrefs::FlushCount();
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(2);
  for (const char* key : {"R", "Escape", "P", "O"}) s.TapKey(key);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes) << "start-up and play do not flush";
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
}

TEST(Statistics, CountersAtTheirTopStayThere) {
  std::string dir = FreshDataDir("saturated");
  ASSERT_TRUE(GamePrefs::Open(dir));
  for (const IntPref& k : {Prefs::LevelsCompleted, Prefs::CirclesConnected, Prefs::MetersOfRope, Prefs::TotalAdsShown})
    GamePrefs::SetInt(k, INT_MAX);
  // The session reads its counters from this directory, so the test means nothing unless the full
  // values were written.
  ASSERT_TRUE(GamePrefs::Flush());
  GamePrefs::Close();
  GameSession s(Options(dir, {TwoPegs(1), TwoPegs(2)}));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  ASSERT_TRUE(WinWithKey(s));
  GameState st = s.State();
  // Adding 1 to INT_MAX would overflow a signed int, so the counter has to be held at its top
  // before it is stored.
  EXPECT_EQ(st.Key("Levels_Completed"), INT_MAX);
  EXPECT_EQ(st.Key("Circles_Connected"), INT_MAX);
  EXPECT_EQ(st.Key("Meters_Of_Rope"), INT_MAX);
  EXPECT_EQ(BestScore(LeaderBoardType::MetersOfRope), 2147483647);
  ASSERT_TRUE(AdManager::Instance);
  AdManager::ShowInterstitial();
  // The manager's own count and the stored key must both stop at the top.
  EXPECT_EQ(AdManager::Instance->TotalAdsShown(), INT_MAX);
  EXPECT_EQ(s.State().Key("Total_Ads_Shown"), INT_MAX);
}

TEST(Statistics, CounterSumsStayWithinTheIntRange) {
  // The operands are long long, so they can be added without overflow before the result is
  // limited. A negative sum, 5 - 9 = -4, becomes 0.
  const struct {
    long long a, b;
    int sum;
  } cases[] = {{1, 2, 3}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {5, -9, 0}};
  for (const auto& c : cases) EXPECT_EQ(SaturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
  ASSERT_TRUE(GamePrefs::OpenInMemory());
  GamePrefs::SetInt(Prefs::TotalAdsShown, INT_MAX - 1);
  // The first call reaches INT_MAX exactly and the second would pass it. Both return the value
  // that is then stored.
  EXPECT_EQ(GamePrefs::AddToCounter(Prefs::TotalAdsShown, 1), INT_MAX);
  EXPECT_EQ(GamePrefs::AddToCounter(Prefs::TotalAdsShown, 1), INT_MAX);
  EXPECT_EQ(GamePrefs::GetInt(Prefs::TotalAdsShown), INT_MAX);
}
