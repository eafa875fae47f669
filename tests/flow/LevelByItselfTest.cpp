// A level started by itself (no level controller): the win shows as in the
// game (the camera zooms out) and a tap moves on to the next level, or plays
// the same one again when there is none.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "app/LevelSession.h"
#include "engine/Camera.h"
#include "flow/MainCamera.h"

using namespace flowtest;

namespace {

void TapAway(LevelSession& s) {
  s.Touch(LevelSession::Phase::Down, {2.2f, -4.0f});
  s.RunFrame();
  s.Touch(LevelSession::Phase::Up, {2.2f, -4.0f});
  s.RunFrame();
}

bool WinWithKeyS(LevelSession& s) {
  s.TapKey("S");
  return s.State().won;
}

float HalfHeight() { return MainCamera::Instance() ? MainCamera::Instance()->orthographicSize : 0; }

}  // namespace

TEST(LevelByItself, WinZoomsOutAndATapMovesOnToTheNextLevel) {
  LevelSessionOptions o;
  int asked = 0;
  o.nextLevel = [&asked](const LevelData&) {
    ++asked;
    return Level(2, 3);
  };
  LevelSession s(Level(1, 2), o);
  s.RunFrames(30);
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(100);  // past the 1.5 s zoom-out
  EXPECT_NEAR(HalfHeight(), 5 * 1.2f, 1e-3f);
  TapAway(s);
  s.RunFrames(30);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.LevelsStarted(), 2);
  BoardState st = s.State();
  EXPECT_FALSE(st.won);
  ASSERT_EQ(st.circles.size(), 3u);
  EXPECT_EQ(st.circles[2].name, "C");
  EXPECT_NE(s.FindCircle("C"), nullptr) << "the next level's board is in";
  EXPECT_FLOAT_EQ(HalfHeight(), 5.0f) << "the new level's own camera";
  EXPECT_EQ(s.Engine().LoadedScenes().size(), 2u) << "the support scene and one level";
  // The next level plays and wins like the first.
  ASSERT_TRUE(WinWithKeyS(s));
}

TEST(LevelByItself, WithNoNextLevelATapPlaysItAgainAndOnlyOnce) {
  LevelSession s(Level(1, 2));
  s.RunFrames(30);
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(10);
  TapAway(s);
  TapAway(s);  // a second tap while the level is coming in changes nothing
  s.RunFrames(30);
  EXPECT_EQ(s.LevelsStarted(), 2);
  EXPECT_FALSE(s.State().won);
  EXPECT_EQ(s.State().circles.size(), 2u);
  EXPECT_FLOAT_EQ(HalfHeight(), 5.0f) << "the zoom stopped at the tap and the camera was reset";
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(10);
  TapAway(s);
  s.RunFrames(30);
  EXPECT_EQ(s.LevelsStarted(), 3);
}
