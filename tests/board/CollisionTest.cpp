// The rope end is held back at walls, other rope and wrapped arcs; tangents through them cannot be attached; one cut piece falls per collision.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "rope_view/BezierRope.h"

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

TEST(Collisions, CrossingOnlyTheArcWrappedOnAnEarlierCircleClamps) {
  // A -> B -> C: the rope runs round B's bottom and up its left to C. Drawn down from C,
  // the end passes over B's bare top, then meets the arc on B's lower left and stays there.
  LevelSession s(Level({FirstPeg("A", 0, 4), Peg("B", 0, -2), Peg("C", -2.5f, 1.5f, 0.4f)}));
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{2, -4}, {0, -4}, {-4.5f, -4}, {-4.5f, 3}, {-2.1f, 3}});
  ASSERT_EQ(s.State().current, "C");
  DragRopeAndHold(s, {{-1.5f, 2.5f}, {-0.8f, -2}}, 0.1f);
  ASSERT_FALSE(s.GetPointer()->IsIntersecting()) << "B's top is bare";
  DragRopeAndHold(s, {{0.5f, -5}}, 0.1f);
  auto st = s.State();
  EXPECT_TRUE(s.GetPointer()->IsIntersecting());
  EXPECT_NEAR(std::hypot(st.ropeEndX, st.ropeEndY + 2), 1, 1e-3f) << "held on B's rim";
  EXPECT_LT(st.ropeEndX, 0) << "on its lower left, where the stroke met the arc";
  EXPECT_LT(st.ropeEndY, -2);
  EXPECT_EQ(st.current, "C");
}

namespace {
/// A's piece runs down x = 1 to B and passes through C; C is wrapped from B on its left
/// and the rope end is held at (-0.95, 4), just past C's tangent ray. D, if there, lists B
/// as a sibling, so only C can wrap it.
LevelData PieceThroughC(bool withD) {
  LevelData level = Level({FirstPeg("A", 0, 6), Peg("B", 0, -4), Peg("C", 0.2f, 1, 1.2f)});
  if (withD) {
    level.circles.push_back(Peg("D", -0.6f, 3, 0.3f));
    level.circles.back().siblings = {"B"};
  }
  return level;
}
void WrapBThenC(LevelSession& s) {
  DragRopeAndHold(s, {{1.2f, 4.5f}, {1.2f, -6}, {-1, -6}, {-3, -6}, {-3, 4}, {-0.95f, 4}});
}
/// Where A's piece leaves C's rim on its upper right.
constexpr float kCrossingY = 1 + 0.8944272f;
}  // namespace

TEST(Collisions, TheArcOnTheCurrentCircleStopsAtAnotherPieceOfRope) {
  // Drawn through C and out on its right, the end is past A's piece; the arc wrapped
  // on C would then cross A's piece, so the end goes onto C's rim at the crossing.
  LevelSession s(PieceThroughC(false));
  s.RunFrames(kSettle);
  WrapBThenC(s);
  ASSERT_EQ(s.State().current, "C");
  ASSERT_EQ(s.State().attachCount, 2);
  DragRopeAndHold(s, {{0.5f, 3}, {0.5f, 1.5f}, {1.2f, 1}}, 0.05f);
  ASSERT_FALSE(s.GetPointer()->CollidedInArc());
  DragRopeAndHold(s, {{1.6f, 1}, {2.5f, 0.5f}}, 0.05f);
  auto st = s.State();
  EXPECT_NEAR(st.ropeEndX, 1, 1e-3f);
  EXPECT_NEAR(st.ropeEndY, kCrossingY, 1e-3f);
  EXPECT_TRUE(s.GetPointer()->CollidedInArc());
  EXPECT_TRUE(s.GetPointer()->IsIntersecting());
  EXPECT_EQ(st.current, "C");
}

TEST(Collisions, NoAttachInAFrameWhoseArcMetAnotherPiece) {
  // One jump from (-0.95, 4) to (1.6, 1) sweeps across D's tangent ray from C, but the
  // same frame pulls the end back onto C's rim at A's piece, and that forbids attaching.
  LevelSession s(PieceThroughC(true));
  s.RunFrames(kSettle);
  WrapBThenC(s);
  ASSERT_EQ(s.State().current, "C");
  DragRopeAndHold(s, {{1.6f, 1}}, 100);
  auto st = s.State();
  EXPECT_TRUE(s.GetPointer()->CollidedInArc());
  EXPECT_EQ(st.current, "C");
  EXPECT_FALSE(CircleOf(st, "D").used);
  EXPECT_EQ(st.attachCount, 2);
  EXPECT_NEAR(st.ropeEndY, kCrossingY, 1e-3f);
}

namespace {
/// Cut pieces now falling.
size_t CutPieces(LevelSession& s) {
  size_t n = 0;
  for (auto* o : s.Engine().FindObjectsOfType<BezierRope>())
    if (o->Owner()->Name() == "RopeCutPiece") ++n;
  return n;
}
}  // namespace

TEST(Collisions, OneCutPiecePerContinuousCollision) {
  // From under the wall's left end, sweeping right clamps the end on the wall's top
  // (a shorter rope: a cut); sweeping back left keeps it clamped and shortens the rope
  // frame after frame, still one piece. Letting go frees the end, and a second
  // collision cuts a second piece.
  LevelSession s(Level({FirstPeg("A", 0, 4)}, {Box("W", 1.5f, -1, 4, -0.5f)}));
  s.RunFrames(kSettle);
  auto sweep = [&] {
    DragRopeAndHold(s, {{1, -4}});
    ASSERT_FALSE(s.GetPointer()->IsIntersecting());
    DragRopeAndHold(s, {{3.5f, -4}, {2.3f, -4}});
    ASSERT_TRUE(s.GetPointer()->IsIntersecting());
    EXPECT_NEAR(s.State().ropeEndY, -0.5f, 1e-3f);
  };
  sweep();
  EXPECT_EQ(CutPieces(s), 1u);
  s.Touch(LevelSession::Phase::Up, RopeEndOf(s));
  s.RunFrames(120);  // the end drifts back free; the piece is gone after 1.5 s
  ASSERT_EQ(CutPieces(s), 0u);
  sweep();
  EXPECT_EQ(CutPieces(s), 1u) << "a new collision, a new piece";
}
