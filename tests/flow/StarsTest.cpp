// Stars in the level flow: what a win earns against the level's par, and the
// best per level, kept under Level_Stars_<n> and never lowered.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/KeyValueStore.h"
#include "flow/WinSequence.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {
// The fixture's two-peg level: A (0, 3) and B (1.2, 1.4), both of radius 0.5,
// 2 apart; key S closes the loop round both, 4 units of straight rope.
constexpr float kLoop = 4.0f;

LevelData WithPar(int number, float par) {
  LevelData l = Level(number);
  l.par = par;
  return l;
}
}  // namespace

TEST(LevelStars, RaisedNeverLoweredAndABadStoredValueReadsAsNone) {
  ASSERT_TRUE(GamePrefs::OpenInMemory());
  struct Case {
    int stored, won, best;
    const char* why;
  } cases[] = {
      {0, 2, 2, "a first rating is kept"},         {2, 3, 3, "a better one raises it"},
      {3, 1, 3, "a worse one leaves it"},          {2, 0, 2, "a win with no rating leaves it"},
      {-4, 1, 1, "a negative value is no rating"}, {9, 2, 2, "nor is one over three"},
      {1, 4, 1, "no more than three are given"},
  };
  for (const Case& c : cases) {
    GamePrefs::Store().SetInt(GamePrefs::LevelStarsKey(7), c.stored);
    EXPECT_EQ(GamePrefs::RaiseLevelStars(7, c.won), c.best) << c.why;
    EXPECT_EQ(GamePrefs::LevelStars(7), c.best) << c.why;
  }
  EXPECT_EQ(GamePrefs::LevelStarsKey(12), "Level_Stars_12");
  GamePrefs::Store().SetFloat(GamePrefs::LevelStarsKey(8), 2.5f);
  EXPECT_GE(GamePrefs::LevelStars(8), 0) << "a value of another type reads as some star count, never out of range";
  EXPECT_LE(GamePrefs::LevelStars(8), 3);
  EXPECT_EQ(GamePrefs::RaiseLevelStars(0, 3), 0) << "no level 0";
  EXPECT_EQ(GamePrefs::LevelStars(0), 0);
  GamePrefs::Close();
}

TEST(LevelStars, AWinRatesTheRopeKeepsTheBestAndFlushesItWithTheWin) {
  std::string dir = FreshDataDir("stars_best");
  ASSERT_TRUE(GamePrefs::Open(dir));
  GamePrefs::Store().SetInt(GamePrefs::LevelStarsKey(1), 3);   // won at par before
  GamePrefs::Store().SetInt(GamePrefs::LevelStarsKey(2), 99);  // damaged
  GamePrefs::Flush();
  GamePrefs::Close();
  // Level 1's rope is 10 % over its par, level 2's at par, level 3 has none.
  GameSession s(Options(dir, {WithPar(1, kLoop / 1.1f), WithPar(2, kLoop), Level(3)}));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(WinSequence::LastWin(), nullptr) << "nothing before the win";

  struct Step {
    int level, stars, best;
    float par;
  } steps[] = {{1, 2, 3, kLoop / 1.1f}, {2, 3, 3, kLoop}, {3, 0, 0, -1}};
  for (const Step& st : steps) {
    ASSERT_TRUE(ReachLevel(s, st.level)) << st.level;
    EXPECT_EQ(WinSequence::LastWin(), nullptr) << "the next level starts with no win";
    ASSERT_TRUE(WinWithKey(s)) << st.level;
    s.RunFrame();
    const WinStars* w = WinSequence::LastWin();
    ASSERT_NE(w, nullptr) << st.level;
    EXPECT_NEAR(w->ropeLength, kLoop, 1e-3f) << st.level;
    EXPECT_FLOAT_EQ(w->par, st.par) << st.level;
    EXPECT_EQ(w->stars, st.stars) << st.level;
    EXPECT_EQ(w->best, st.best) << st.level;
    EXPECT_EQ(GamePrefs::LevelStars(st.level), st.best) << st.level;
    EXPECT_FALSE(GamePrefs::HasUnflushedChanges()) << "kept with the win's one flush";
    TapBoard(s);
    s.RunFrames(2);
  }
  EXPECT_FALSE(GamePrefs::Store().HasKey(GamePrefs::LevelStarsKey(3))) << "a level with no par keeps no stars";
}
