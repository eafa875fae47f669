// The editor's verdict on a board: refusals worded for the player and aimed at
// the piece at fault, then the solver's answer with par and difficulty.
#include <gtest/gtest.h>

#include <functional>

#include "app/EditorCheck.h"

namespace {

// Pegs are numbered in list order from 0, which is what the peg column of the cases below counts
// on. The optional step runs after the pegs are placed, so it can address them by number.
EditorLevel Board(std::initializer_list<engine::Vec2> pegs, const std::function<void(EditorBoard&)>& more = {}) {
  EditorBoard b;
  for (engine::Vec2 p : pegs) b.AddPeg(p);
  if (more) more(b);
  return b.Level();
}

}  // namespace

// The -1 in the peg and wall columns means that no piece is singled out. The letter in a message
// follows the peg number: peg 2 is C. A refusal may still leave the board playable: too few pegs,
// no first peg or an overlap do not, while an edge, a wall through a peg or a walled-in peg do.
TEST(EditorCheck, RefusalsNameTheirPieceAndAreWordedForThePlayer) {
  using K = EditorVerdict::Kind;
  struct Case {
    const char* what;
    EditorLevel level;
    K kind;
    const char* message;
    int peg, wall;
    bool playable;
  } cases[] = {
      {"empty", Board({}), K::Refused, "tap the board to place a peg", -1, -1, false},
      {"one peg", Board({{0, 0}}), K::Refused, "place a second peg", -1, -1, false},
      {"no first peg", Board({{0, 2}, {0, -2}}, [](EditorBoard& b) { b.DeletePeg(0); b.AddPeg({0, 2}); }),
       K::Refused, "mark the first peg: FIRST, then tap a peg", -1, -1, false},
      {"overlap", Board({{0, 2}, {0, -2}, {0.5f, -1.25f}}), K::Refused, "C overlaps B: move it or pair them", 2, -1,
       false},
      {"off the screen", Board({{0, 2}, {0, -2}, {2.5f, 0}}), K::Refused, "C is too close to the screen's edge", 2, -1,
       true},
      {"wall through a peg", Board({{0, 2}, {0, -2}}, [](EditorBoard& b) { b.AddWall({-1, -2}, {1, -2}); }),
       K::Refused, "a wall runs through B", 1, -1, true},
      {"walled in", Board({{0, 2}, {0, -2}}, [](EditorBoard& b) {
         // Four walls close a box from x = -1 to 1 and y = 1 to 3 round peg 0 at (0, 2). With one
         // side left out, a rope line could leave the peg.
         b.AddWall({-1, 1}, {1, 1});
         b.AddWall({1, 1}, {1, 3});
         b.AddWall({1, 3}, {-1, 3});
         b.AddWall({-1, 3}, {-1, 1});
       }),
       K::Refused, "the first peg is walled in: no rope line leaves it", 0, -1, true},
      {"no solution", Board({{0, 2}, {0, 0}, {0, -2}}, [](EditorBoard& b) {
         b.ToggleSolid(1);
         b.ResizePeg(1, 14);
       }),
       K::NoSolution, "", -1, -1, true},
  };
  for (const Case& c : cases) {
    EditorVerdict v = CheckEditorBoard(c.level);
    EXPECT_EQ(v.kind, c.kind) << c.what;
    EXPECT_EQ(v.message, c.message) << c.what;
    EXPECT_EQ(v.peg, c.peg) << c.what;
    EXPECT_EQ(v.wall, c.wall) << c.what;
    EXPECT_EQ(v.playable, c.playable) << c.what;
  }
}

TEST(EditorCheck, ASolvableBoardHasItsParDifficultyAndARopeToShow) {
  EditorVerdict v = CheckEditorBoard(Board({{0, 2}, {1.5f, -1}, {-1.5f, -1}}));
  ASSERT_EQ(v.kind, EditorVerdict::Kind::Solvable) << v.message;
  EXPECT_TRUE(v.playable);
  EXPECT_TRUE(v.message.empty());
  // Three pegs: the rope's straight pieces round the triangle's outside.
  EXPECT_GT(v.par, 9.0f);
  // The triangle's sides are 3 and twice 3.35, 9.71 together. Two sides alone come to at most
  // 6.71, so the lower bound of 9 rules out a rope that skips the third.
  EXPECT_LT(v.par, 12.0f);
  EXPECT_GE(v.difficulty, 0.0f);
  ASSERT_EQ(v.solution.size(), 3u);
  // Deleting a peg of a wall's detour makes it unsolvable; the verdict follows the board.
  EditorLevel blocked = Board({{0, 2}, {1.5f, -1}, {-1.5f, -1}}, [](EditorBoard& b) { b.AddWall({-2.5f, 0.5f}, {2.5f, 0.5f}); });
  // The wall at y = 0.5 parts the first peg at y = 2 from the two at y = -1. Either a refusal or a
  // missing solution satisfies this check.
  EXPECT_NE(CheckEditorBoard(blocked).kind, EditorVerdict::Kind::Solvable);
}
