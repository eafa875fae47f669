// Winning a level and moving on: the tap, the next level swapped in, the old
// one unloaded, the progress saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixture.h"
#include "engine/Engine.h"
#include "flow/GamePrefs.h"
#include "flow/SceneTransitionManager.h"

using namespace flowtest;

namespace {
int CountScene(const GameState& st, int number) {
  return static_cast<int>(std::count(st.scenes.begin(), st.scenes.end(), number));
}
}  // namespace

TEST(WinFlow, WinThenTapSwapsInTheNextLevelAndUnloadsThePrevious) {
  GameSession s(Options(FreshDataDir("win_next"), Levels(4)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  GameState won = s.State();
  EXPECT_TRUE(won.Flag("IsGameWin"));
  EXPECT_TRUE(won.board.won);
  // The statistics step raised LastPlayedLevel to the won level.
  EXPECT_EQ(won.Key("LastPlayedLevel"), 1);
  EXPECT_EQ(won.Key("Levels_Completed"), 1);

  TapBoard(s);
  EXPECT_TRUE(s.State().Flag("LevelLoading"));
  EXPECT_FALSE(s.State().Flag("IsFirstOpening"));
  ASSERT_TRUE(ReachLevel(s, 2));
  s.RunFrames(2);
  GameState next = s.State();
  EXPECT_EQ(next.level, 2);
  EXPECT_EQ(CountScene(next, 3), 0) << "level 1 is unloaded";
  EXPECT_EQ(CountScene(next, 4), 1);
  EXPECT_EQ(CountScene(next, 0), 1);
  EXPECT_EQ(CountScene(next, 1), 1);
  EXPECT_FALSE(next.Flag("IsGameWin"));
  EXPECT_FALSE(next.Flag("LevelLoading"));
  EXPECT_EQ(next.Key("LastPlayedLevel"), 2);
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
}
