// Every shipped level loads, fits an upright phone screen and can be solved by
// the solution search (key S), which is what decides that a level may ship; and
// the search's solution can be played by dragging a finger that stays on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "app/LevelSession.h"
#include "app/Paths.h"
#include "app/SolutionPath.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "levels/LevelFile.h"
#include "levels/LevelSolution.h"

namespace {

bool Exists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Level numbers run from 1 without gaps; the first missing number ends the list.
std::vector<int> ShippedLevels() {
  std::vector<int> out;
  for (int n = 1; Exists(LevelFilePath(n)); ++n) out.push_back(n);
  return out;
}

LevelData Load(int n) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(LoadLevelFile(LevelFilePath(n), level, error)) << error;
  return level;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

std::string FirstName(const LevelData& level) {
  for (const CircleData& c : level.circles)
    if (c.first) return c.name;
  return "";
}

TEST(Levels, StartAtOneWithNoGaps) {
  ASSERT_FALSE(ShippedLevels().empty()) << LevelFilePath(1);
  int last = ShippedLevels().back();
  for (int n = last + 1; n < last + 50; ++n) EXPECT_FALSE(Exists(LevelFilePath(n))) << "gap before level " << n;
}

// An idea a level teaches is not met on any board before it, so its tutorial
// is where the player first sees it.
TEST(Levels, SolidSiblingAndSmallPegsFirstComeWhereTheyAreTaught) {
  const struct {
    const char* idea;
    bool (*has)(const LevelData&);
  } ideas[] = {
      {"solid", [](const LevelData& l) { return std::any_of(l.circles.begin(), l.circles.end(), [](const CircleData& c) { return c.solid; }); }},
      {"siblings",
       [](const LevelData& l) { return std::any_of(l.circles.begin(), l.circles.end(), [](const CircleData& c) { return !c.siblings.empty(); }); }},
      {"small",
       [](const LevelData& l) {
         float largest = 0, smallest = 1e30f;
         for (const CircleData& c : l.circles) largest = std::max(largest, c.radius), smallest = std::min(smallest, c.radius);
         return smallest <= 0.6f * largest;
       }},
  };
  for (const auto& idea : ideas) {
    int firstMet = 0, taught = 0;
    for (int n : ShippedLevels()) {
      LevelData level = Load(n);
      if (!firstMet && idea.has(level)) firstMet = n;
      if (!taught && std::find(level.teaches.begin(), level.teaches.end(), idea.idea) != level.teaches.end()) taught = n;
    }
    EXPECT_NE(taught, 0) << idea.idea;
    EXPECT_EQ(firstMet, taught) << idea.idea;
  }
}

TEST_P(ShippedLevel, FitsAnUprightScreen) {
  LevelData level = Load(GetParam());
  // Zoomed out a little at most, so pegs keep their size from level to level.
  EXPECT_GE(level.cameraHalfHeight, 5);
  EXPECT_LE(level.cameraHalfHeight, 6);
  // The interface covers the lowest 12 % of the screen (its bottom bar) and the
  // highest 14.5 % (the top bar and the rope-length line under it): every peg
  // and wall lies between them, on a 16:9 screen, the shortest one.
  float halfHeight = level.cameraHalfHeight, halfWidth = halfHeight * 9 / 16;
  float lowest = level.cameraY - halfHeight * (1 - 2 * 0.12f), highest = level.cameraY + halfHeight * (1 - 2 * 0.145f);
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& a = level.circles[i];
    EXPECT_LE(std::fabs(a.x), 2.3f) << a.name;
    EXPECT_LE(std::fabs(a.y), 4.3f) << a.name;
    EXPECT_GE(a.radius, 0.3f) << a.name;
    EXPECT_GE(a.y - a.radius, lowest) << a.name << " is under the bottom bar";
    EXPECT_LE(a.y + a.radius, highest) << a.name << " is under the top bar";
    EXPECT_LE(a.radius, 0.8f) << a.name;
    // Room for the rope (and a finger) between any two pegs.
    for (size_t j = i + 1; j < level.circles.size(); ++j) {
      const CircleData& b = level.circles[j];
      float gap = std::hypot(a.x - b.x, a.y - b.y) - a.radius - b.radius;
      EXPECT_GE(gap, 0.4f) << a.name << "-" << b.name;
    }
  }
  for (const WallData& w : level.walls)
    for (engine::Vec2 c : w.corners) {
      EXPECT_LE(std::fabs(c.x - level.cameraX), halfWidth + 0.01f) << w.name;
      EXPECT_GE(c.y, lowest) << w.name;
      EXPECT_LE(c.y, highest) << w.name;
    }
}

TEST_P(ShippedLevel, SolutionSearchWinsIt) {
  LevelSession session(Load(GetParam()));
  session.RunFrames(5);
  session.TapKey("S");
  BoardState s = session.State();
  EXPECT_TRUE(s.won);
  int trues = 0, falses = 0;
  for (const engine::LogLine& l : s.log) {
    trues += l.level == engine::LogLevel::Debug && l.text == "True";
    falses += l.level == engine::LogLevel::Debug && l.text == "False";
  }
  EXPECT_EQ(trues, 1);
  EXPECT_EQ(falses, 0);
  for (const CircleState& c : s.circles) EXPECT_TRUE(c.used) << c.name;
  // Key S plays the shortest winning order: its rope is the level's par.
  ASSERT_TRUE(s.win.has_value());
  EXPECT_EQ(s.win->stars, 3) << "rope " << s.win->ropeLength << ", par " << s.win->par;
  EXPECT_NEAR(s.win->ropeLength, s.win->par, 0.01f);
}

TEST_P(ShippedLevel, DraggingAroundTheSearchSolutionWinsIt) {
  LevelData level = Load(GetParam());
  std::vector<SolvedPeg> chain = SearchSolutionChain(level);
  ASSERT_EQ(chain.size(), level.circles.size());
  std::vector<engine::Vec2> path = HandSolutionPath(chain);

  LevelSession play(level);
  play.RunFrames(60);
  if (!chain.front().clockwise) {
    // The way round starts counter-clockwise: a tap on the first peg reverses it, as a player would.
    play.Drag({chain.front().center}, 0.06f);
    play.RunFrames(10);
    ASSERT_FALSE(play.FindCircle(FirstName(level))->IsClockwise);
  }
  play.Drag(path, 0.06f);
  play.RunFrames(10);
  BoardState s = play.State();
  EXPECT_TRUE(s.won);
  EXPECT_EQ(s.attachCount, static_cast<int>(level.circles.size()) - 1);
  EXPECT_EQ(s.detachCount, 0);
}

// The hint lines a player is shown, played as a finger drag through the input
// path (the checker weighs them with the solver alone; this is the game's word),
// win with a rope at par.
TEST_P(ShippedLevel, DraggingAlongItsHintLinesWinsIt) {
  LevelData level = Load(GetParam());
  ASSERT_FALSE(level.hints.empty());
  std::vector<engine::Vec2> path = HintDragPoints(level);
  LevelSession play(level);
  play.RunFrames(60);
  // A first line leaving the first peg counter-clockwise asks for the tap that reverses it.
  const auto& h0 = level.hints.front();
  const CircleData& first = level.circles[NearestPeg(level, h0.front())];
  engine::Vec2 toCentre = engine::Vec2{first.x, first.y} - h0.front(), along = h0[1] - h0[0];
  if (along.x * toCentre.y - along.y * toCentre.x > 0) {
    play.Drag({engine::Vec2{first.x, first.y}}, 0.06f);
    play.RunFrames(10);
  }
  play.Drag(path, 0.06f);
  play.RunFrames(10);
  BoardState s = play.State();
  ASSERT_TRUE(s.won);
  // The hints draw the par order: a player who follows them earns three stars.
  // On these levels a drag along the par order's lines loses a peg the rope
  // meets with little or no arc, so their hints still draw a longer order that
  // such a drag wins (docs/levels.md).
  const int grazingPar[] = {18, 28, 40, 41, 42, 53};
  if (std::find(std::begin(grazingPar), std::end(grazingPar), GetParam()) != std::end(grazingPar)) return;
  ASSERT_TRUE(s.win.has_value());
  EXPECT_EQ(s.win->stars, 3) << "rope " << s.win->ropeLength << ", par " << s.win->par;
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "level_%03d", info.param);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedLevel, ::testing::ValuesIn(ShippedLevels()), LevelName);

}  // namespace
