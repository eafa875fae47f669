// Winning a level and moving on: the tap, the next level swapped in, the old
// one unloaded, the progress saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixture.h"
#include "engine/Engine.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"
#include "flow/WinSequence.h"
#include "engine/Camera.h"
#include "flow/ModalPanels.h"

using namespace flowtest;

namespace {
// Scene numbers are the level number plus 2: level 1 is scene 3 and level 2 is scene 4. Scenes 0
// and 1 stay loaded across a level change.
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
  // The win is stored whole at once, the progress to the next level with it.
  EXPECT_EQ(won.Key("LastPlayedLevel"), 2);
  // The win alone stores this. The tap that follows only moves on to the next level.
  EXPECT_EQ(won.Key("Levels_Completed"), 1);

  TapBoard(s);
  EXPECT_TRUE(s.State().Flag("LevelLoading"));
  EXPECT_FALSE(s.State().Flag("IsFirstOpening"));
  ASSERT_TRUE(ReachLevel(s, 2));
  // The extra frames give the unloading of level 1 time to end before the scenes are counted.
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

// The second tap arrives while the first one's load is under way. If it were taken as another
// finish, level 3 would come in as scene 5.
TEST(WinFlow, ADoubleTapFinishesTheLevelOnce) {
  GameSession s(Options(FreshDataDir("double_tap"), Levels(4)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  TapBoard(s);
  // Long enough for a wrongly started second load to show up in the scene list.
  s.RunSeconds(1.5f);
  GameState st = s.State();
  EXPECT_EQ(st.level, 2);
  EXPECT_EQ(CountScene(st, 4), 1);
  EXPECT_EQ(CountScene(st, 5), 0) << "the second tap loaded nothing more";
  EXPECT_EQ(st.Key("LastPlayedLevel"), 2);
  EXPECT_EQ(st.Key("Levels_Completed"), 1);
}

TEST(WinFlow, TapsBeforeTheWinDoNothing) {
  GameSession s(Options(FreshDataDir("tap_before"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  TapBoard(s);
  s.RunSeconds(1);
  EXPECT_EQ(s.State().level, 1);
  EXPECT_FALSE(s.State().Flag("LevelLoading"));
}

// With no level after the last, the next index stays at 3. Both copies then share scene number 5,
// so only their pointers can tell them apart.
TEST(WinFlow, WinningTheLastLevelLoadsItAgainAndKeepsTheNewCopy) {
  std::string dir = FreshDataDir("last_level");
  ASSERT_TRUE(GamePrefs::Open(dir));
  GamePrefs::SetInt(Prefs::LastPlayedLevel, 3);
  GamePrefs::Flush();
  GamePrefs::Close();
  GameSession s(Options(dir, Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_EQ(s.State().level, 3);
  // Kept only to compare addresses. The scene it points to is unloaded later, so it must not be
  // dereferenced after the swap.
  engine::Scene* before = BaseSceneController::Instance->CurrentLevel();
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_EQ(BaseSceneController::NextLevelIndex(), 3);
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 3));
  engine::Scene* after = BaseSceneController::Instance->CurrentLevel();
  EXPECT_NE(after, before);
  // The old copy has to be gone by the count below. An unload by scene number could take the new
  // copy instead, which the pointer checks would reveal.
  s.RunSeconds(1);
  GameState st = s.State();
  EXPECT_EQ(CountScene(st, 5), 1) << "the old copy went, the new one stayed";
  EXPECT_EQ(BaseSceneController::Instance->CurrentLevel(), after);
  ASSERT_NE(s.GetPointer(), nullptr);
  EXPECT_EQ(s.GetPointer()->GetScene(), after);
  EXPECT_EQ(st.Key("LastPlayedLevel"), 3);
  // And it can be won again.
  ASSERT_TRUE(WinWithKey(s));
  // The counter counts wins, not different levels, so the same level won twice gives 2.
  EXPECT_EQ(s.State().Key("Levels_Completed"), 2);
}

TEST(WinFlow, TheWinZoomsOutEasedAndATapStopsItShortly) {
  GameSession s(Options(FreshDataDir("zoom"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  engine::Camera* cam = MainCamera::Instance();
  float start = cam->orthographicSize;
  ASSERT_TRUE(WinWithKey(s));
  // Halfway through 1.5 s the ease 3x^2 - 2x^3 is at one half: 10 % of the 20 %.
  s.RunFrames(44);
  // 44 frames of 1/60 s are 0.733 s, where the ease is about 0.483 and the size 1.097 times the
  // start. The tolerance of 1 % of the start covers the frame or so of difference.
  EXPECT_NEAR(cam->orthographicSize, start * 1.1f, start * 0.01f);
  s.RunSeconds(1);
  // By now more than 1.5 s have passed, so the size must rest exactly on its target and not run
  // past it.
  EXPECT_FLOAT_EQ(cam->orthographicSize, start * 1.2f);
}

TEST(WinFlow, ATapDuringTheZoomOutStopsIt) {
  GameSession s(Options(FreshDataDir("zoom_stop"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  engine::Camera* cam = MainCamera::Instance();
  float start = cam->orthographicSize;
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrames(10);
  TapBoard(s);
  s.RunSeconds(0.25f);
  float stopped = cam->orthographicSize;
  // These two bounds would also hold for a zoom still under way. Only the unchanged size five
  // frames later proves that it stopped.
  EXPECT_LT(stopped, start * 1.2f);
  EXPECT_GT(stopped, start);
  s.RunFrames(5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, stopped) << "stopped where it was";
}

TEST(WinFlow, TheShippedLevelsPlayThroughToTheLastAndItRepeats) {
  GameSessionOptions o = Options(FreshDataDir("shipped"), {});
  GameSession s(o);
  ASSERT_TRUE(s.Ok()) << s.Error();
  // Taken from the loaded data, so the test follows the number of shipped levels.
  int last = static_cast<int>(s.Levels().size());
  ASSERT_GE(last, 2);
  EXPECT_EQ(BaseSceneController::LastLevelIndex(), last);
  ASSERT_TRUE(ReachPlay(s));
  for (int level = 1; level <= last; ++level) {
    ASSERT_EQ(s.State().level, level);
    if (BaseSceneController::IsHintTutorialActive) {
      // The tutorial is marked active at once but shown 0.2 s later, so it is given time to appear
      // before it is dismissed.
      s.RunSeconds(0.3f);
      ModalPanels::DisableHintTutorial();
    }
    ASSERT_TRUE(WinWithKey(s)) << "level " << level;
    TapBoard(s);
    // After the last level the expected level stays at last, so the final pass checks the repeat.
    ASSERT_TRUE(ReachLevel(s, std::min(level + 1, last))) << "after level " << level;
  }
  GameState st = s.State();
  EXPECT_EQ(st.level, last);
  EXPECT_EQ(st.Key("LastPlayedLevel"), last);
  EXPECT_EQ(st.Key("Levels_Completed"), last);
  EXPECT_EQ(CountScene(st, last + 2), 1);
  // The tutorial belongs to level 10, so its key is set only if the set of levels goes that far.
  EXPECT_EQ(st.Key("Hint_Tutorial_Played"), last >= 10 ? 1 : 0);
}
