// The rope end is held back at walls and other rope; tangents through them cannot be attached.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace board_test;

TEST(Collisions, ADragThroughWallsStopsAtTheNearerWallsEdge) {
  struct Case {
    std::vector<WallData> walls;
  };
  const Case cases[] = {
      {{Box("Upper", 1.5f, -1, 4, -0.5f)}},
      {{Box("Upper", 1.5f, -1, 4, -0.5f), Box("Lower", 1.5f, -3, 4, -2.5f)}},
      {{Box("Lower", 1.5f, -3, 4, -2.5f), Box("Upper", 1.5f, -1, 4, -0.5f)}},
  };
  for (const Case& c : cases) {
    LevelSession s(Level({FirstPeg("A", 0, 4)}, c.walls));
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{3, -4}, {3.5f, -7}});
    auto st = s.State();
    EXPECT_NEAR(st.ropeEndY, -0.5f, 1e-3f) << c.walls.size() << " walls";
    EXPECT_GT(st.ropeEndX, 1.5f);
    EXPECT_LT(st.ropeEndX, 4);
    EXPECT_TRUE(s.GetPointer()->IsIntersecting());
    // However far the finger goes.
    DragRopeAndHold(s, {{2.5f, -7.5f}});
    EXPECT_NEAR(s.State().ropeEndY, -0.5f, 1e-3f);
  }
}

TEST(Collisions, TheEndIsFreeAgainOnceTheFingerComesBack) {
  LevelSession s(Level({FirstPeg("A", 0, 4)}, {Box("W", 1.5f, -1, 4, -0.5f)}));
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{3, -4}});
  s.Touch(LevelSession::Phase::Move, {3, 1});
  s.RunFrame();
  auto st = s.State();
  EXPECT_NEAR(st.ropeEndX, 3, 1e-4f);
  EXPECT_NEAR(st.ropeEndY, 1, 1e-4f);
  EXPECT_FALSE(s.GetPointer()->IsIntersecting());
}

TEST(Collisions, CrossingAnotherRopePieceClamps) {
  // With B wrapped, A's piece runs down x = 1; the end cannot be pulled across it.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  WrapB(s);
  DragRopeAndHold(s, {{-3, -4}, {-3, 2}, {3, 2}});
  auto st = s.State();
  EXPECT_NEAR(st.ropeEndX, 1, 1e-3f);
  EXPECT_EQ(st.current, "B");
  EXPECT_EQ(st.attachCount, 1);
  EXPECT_EQ(st.detachCount, 0);
  EXPECT_TRUE(s.GetPointer()->IsIntersecting());
}

TEST(Collisions, ATangentThroughAWallCannotBeAttached) {
  // One jump from (3, -4) to (-3, -4) crosses B's ray; the wall sits on the tangent from A to B
  // but not on the rope's own line.
  for (bool wall : {false, true}) {
    std::vector<WallData> walls;
    if (wall) walls.push_back(Box("W", 0.8f, 0.5f, 1.5f, 1));
    LevelSession s(Column(walls));
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{3, 2.5f}, {3, -4}});
    ASSERT_FALSE(s.GetPointer()->IsIntersecting());
    DragRopeAndHold(s, {{-3, -4}}, 100);
    EXPECT_EQ(s.State().current, wall ? "A" : "B") << (wall ? "with the wall" : "without");
    EXPECT_EQ(s.State().attachCount, wall ? 0 : 1);
  }
}
