// The editor's board: snapping, the commands' bookkeeping (first peg, sibling
// pairs when pegs go), undo and redo, and the level the game gets from it.
#include <gtest/gtest.h>

#include "levels/EditorBoard.h"
#include "levels/LevelFile.h"

using namespace EditorLimits;

TEST(EditorBoard, SnapsToTheQuarterGridAndToOtherPegsRowsAndColumns) {
  EditorBoard b;
  ASSERT_EQ(b.AddPeg({0.13f, -0.88f}), 0);
  EXPECT_EQ(b.Level().pegs[0].x, 1);   // 0.25
  EXPECT_EQ(b.Level().pegs[0].y, -4);  // -1
  // Near the first peg's column and row: joins them instead of the nearest quarter.
  auto [qx, qy] = b.Snap({0.5f, -0.75f + 0.01f});
  EXPECT_EQ(qx, 1);   // 0.5 is 0.25 from x = 0.25: within reach
  EXPECT_EQ(qy, -4);  // -0.74 is 0.26 from y = -1: within reach
  // Far from both: the grid.
  EXPECT_EQ(b.Snap({1.9f, 2.1f}), (std::pair<int, int>{8, 8}));
  // A dragged peg does not align with itself, and the lattice's edge holds.
  EXPECT_EQ(b.Snap({0.6f, -0.6f}, 0), (std::pair<int, int>{2, -2}));
  EXPECT_EQ(b.Snap({1e9f, -1e9f}), (std::pair<int, int>{kMaxCoord, -kMaxCoord}));
}

TEST(EditorBoard, DeletingAPegKeepsTheFirstPegAndSiblingPairsPointingAtTheRightPegs) {
  EditorBoard b;
  for (int i = 0; i < 4; ++i) b.AddPeg({static_cast<float>(i) * 2, 0});
  ASSERT_EQ(b.Level().first, 0);  // the first peg placed on an empty board
  ASSERT_TRUE(b.SetFirst(3));
  ASSERT_TRUE(b.ToggleSiblings(2, 1));
  ASSERT_TRUE(b.ToggleSiblings(0, 3));
  EXPECT_EQ(b.Level().siblings, (std::vector<std::pair<int, int>>{{0, 3}, {1, 2}}));
  ASSERT_TRUE(b.DeletePeg(1));
  EXPECT_EQ(b.Level().first, 2);
  EXPECT_EQ(b.Level().siblings, (std::vector<std::pair<int, int>>{{0, 2}}));
  ASSERT_TRUE(b.DeletePeg(2));  // the first peg itself
  EXPECT_EQ(b.Level().first, -1);
  EXPECT_TRUE(b.Level().siblings.empty());
  EXPECT_FALSE(b.ToggleSiblings(0, 0));
  EXPECT_FALSE(b.DeletePeg(7));
}

TEST(EditorBoard, UndoAndRedoWalkBackAndForthThroughMoreThanAHundredSteps) {
  EditorBoard b;
  std::vector<EditorLevel> seen{b.Level()};
  for (int i = 0; i < 150; ++i) {
    b.AddPeg({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 7});
    seen.push_back(b.Level());
  }
  ASSERT_EQ(b.UndoCount(), 150u);
  for (int i = 149; i >= 0; --i) {
    ASSERT_TRUE(b.Undo());
    ASSERT_EQ(b.Level(), seen[i]) << "after undoing to step " << i;
  }
  EXPECT_FALSE(b.Undo());
  for (int i = 1; i <= 150; ++i) ASSERT_TRUE(b.Redo());
  EXPECT_EQ(b.Level(), seen.back());
  // A new change after an undo drops what could have been redone.
  b.Undo();
  b.ToggleSolid(0);
  EXPECT_EQ(b.RedoCount(), 0u);
}

TEST(EditorBoard, ADragIsOneUndoStepAndANoChangeIsNone) {
  EditorBoard b;
  b.AddPeg({0, 0});
  size_t before = b.UndoCount();
  b.BeginGesture();
  for (int i = 1; i <= 20; ++i) b.MovePeg(0, {0.1f * static_cast<float>(i), 0});
  b.EndGesture();
  EXPECT_EQ(b.UndoCount(), before + 1);
  EXPECT_EQ(b.Level().pegs[0].x, 8);
  b.Undo();
  EXPECT_EQ(b.Level().pegs[0].x, 0);
  // Moving a peg onto its own place, or a drag that ends where it began, is no step.
  size_t now = b.UndoCount();
  EXPECT_FALSE(b.MovePeg(0, {0.05f, 0}));
  b.BeginGesture();
  b.MovePeg(0, {1, 1});
  b.MovePeg(0, {0, 0});
  b.EndGesture();
  EXPECT_EQ(b.UndoCount(), now);
}

TEST(EditorBoard, TheLevelItMakesIsALevelFileTheLoaderTakes) {
  EditorBoard b;
  b.AddPeg({0, 2});
  b.AddPeg({1.5f, -1});
  b.AddPeg({-1.5f, -1}, 12);
  b.ToggleSolid(2);
  b.ToggleSiblings(1, 2);
  ASSERT_EQ(b.AddWall({-1, 0.5f}, {1, 0.5f}), 0);
  EXPECT_EQ(b.AddWall({1, 1}, {1.1f, 1.05f}), -1);  // snaps to a point: no wall
  b.SetName("  Three\tpegs ");
  LevelData d = b.Level().ToLevelData();
  EXPECT_EQ(d.name, "Threepegs");
  ASSERT_EQ(d.circles.size(), 3u);
  EXPECT_EQ(d.circles[2].name, "C");
  EXPECT_FLOAT_EQ(d.circles[2].radius, 0.6f);
  EXPECT_TRUE(d.circles[0].first);
  EXPECT_EQ(d.circles[1].siblings, (std::vector<std::string>{"C"}));
  ASSERT_EQ(d.walls.size(), 1u);
  EXPECT_NEAR(d.walls[0].corners[0].y, 0.625f, 1e-6);  // upper left: half the 0.25 thickness above
  EXPECT_NEAR(d.walls[0].corners[3].y, 0.375f, 1e-6);
  LevelData read;
  std::string error;
  ASSERT_TRUE(ParseLevelText(LevelToJson(d), "x.json", read, error)) << error;
  // ... and back on the lattice it is the same board.
  EditorLevel back;
  ASSERT_TRUE(EditorLevelFromLevelData(read, back, error)) << error;
  EXPECT_EQ(back, b.Level());
}

TEST(EditorBoard, NamesAreCleanedAndCutOnACharacterBoundary) {
  EXPECT_EQ(CleanLevelName(""), "My level");
  EXPECT_EQ(CleanLevelName("\x01\x7f  "), "My level");
  std::string longName(31, 'a');
  longName += "\xc3\xa9\xc3\xa9";  // two two-byte letters: the 32nd byte is inside the first
  EXPECT_EQ(CleanLevelName(longName), std::string(31, 'a'));
  EXPECT_EQ(EditorPegName(0), "A");
  EXPECT_EQ(EditorPegName(25), "Z");
  EXPECT_EQ(EditorPegName(26), "AA");
  EXPECT_EQ(EditorPegName(255), "IV");
}

TEST(EditorBoard, ALevelBeyondWhatTheEditorTakesIsRefusedWithAReason) {
  LevelData many;
  many.name = "many";
  for (int i = 0; i < kMaxPegs + 1; ++i) {
    CircleData c;
    c.name = "P" + std::to_string(i);
    many.circles.push_back(c);
  }
  EditorLevel out;
  std::string error;
  EXPECT_FALSE(EditorLevelFromLevelData(many, out, error));
  EXPECT_NE(error.find("at most 256"), std::string::npos) << error;
  LevelData far;
  far.name = "far";
  CircleData c;
  c.name = "A";
  c.x = 500;
  far.circles.push_back(c);
  EXPECT_FALSE(EditorLevelFromLevelData(far, out, error));
  EXPECT_NE(error.find("beyond"), std::string::npos) << error;
}
