// The wrapping engine played through the whole input path: grabs, attaches,
// detaches, candidate choice, siblings, the first circle's direction.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

using namespace board_test;
using engine::Log;
using engine::LogLevel;

TEST(Wrapping, TheRopeEndDropsToItsRestPointBesideTheFirstCircle) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  auto st = s.State();
  EXPECT_NEAR(st.ropeEndX, 1, 1e-4f);
  EXPECT_NEAR(st.ropeEndY, 2.5f, 1e-4f);
  EXPECT_EQ(st.current, "A");
  EXPECT_EQ(st.first, "A");
}

TEST(Wrapping, SweepingAcrossATangentRayAttaches) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  int posts = 0;
  s.GetPointer()->PostAttachEvent.Add([&] { ++posts; });
  WrapB(s);
  auto st = s.State();
  EXPECT_EQ(st.attachCount, 1);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(st.current, "B");
  EXPECT_TRUE(CircleOf(st, "B").used);
  EXPECT_TRUE(CircleOf(st, "B").clockwise) << "an outer tangent keeps the winding";
  EXPECT_EQ(CircleOf(st, "B").previous, "A");
  EXPECT_EQ(CircleOf(st, "A").next, "B");
  // The old piece now ends on B, where the new arc starts.
  Rope* first = s.FindCircle("A")->Rope;
  EXPECT_NEAR(first->P2().X, 1, 1e-3f);
  EXPECT_NEAR(first->P2().Y, -2, 1e-3f);
}

TEST(Wrapping, PullingBackAcrossTheArrivingTangentDetaches) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  WrapB(s);
  int pre = 0;
  s.GetPointer()->PreDetachEvent.Add([&] { ++pre; });
  DragRopeAndHold(s, {{2, -4}});
  auto st = s.State();
  EXPECT_EQ(st.detachCount, 1);
  EXPECT_EQ(pre, 1);
  EXPECT_EQ(st.current, "A");
  EXPECT_FALSE(CircleOf(st, "B").used);
  EXPECT_EQ(CircleOf(st, "B").previous, "A") << "a detached circle keeps its previous circle";
  EXPECT_FALSE(s.FindCircle("B")->Rope->MeshCreated());
}

TEST(Wrapping, OneStrokeUnwrapsThreeCircles) {
  LevelSession s(Arc());
  s.RunFrames(kSettle);
  DragRopeAndHold(s, ArcWrapBThenCThenD());
  ASSERT_EQ(s.State().current, "D");
  ASSERT_EQ(s.State().attachCount, 3);
  Log::Clear();
  DragRopeAndHold(s, {{8, 3}}, 100);  // one frame
  auto st = s.State();
  EXPECT_EQ(st.detachCount, 3);
  EXPECT_EQ(st.current, "A");
  EXPECT_EQ(Log::Count(LogLevel::Debug, "Recursive Detach"), 2);
  for (const char* name : {"B", "C", "D"}) EXPECT_FALSE(CircleOf(st, name).used) << name;
}

TEST(Wrapping, TheRayNearestTheEndsLastPositionWins) {
  // One stroke from (4, -6) to (-4, -6) crosses the tangent rays of both pegs; C's is nearer.
  for (bool cFirst : {false, true}) {
    std::vector<CircleData> pegs{FirstPeg("A", 0, 4), Peg("B", -1.5f, -2, 0.5f), Peg("C", 1.5f, -2, 0.5f)};
    if (cFirst) std::swap(pegs[1], pegs[2]);
    LevelSession s(Level(pegs));
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{4, 2}, {4, -6}});
    ASSERT_EQ(s.State().attachCount, 0);
    DragRopeAndHold(s, {{-4, -6}}, 100);
    EXPECT_EQ(s.State().current, "C") << (cFirst ? "C listed first" : "B listed first");
    EXPECT_EQ(s.State().attachCount, 1);
  }
}

TEST(Wrapping, RaysWithinATenthAreDecidedByTheNearerTangentPoint) {
  // Pegs of radius 1 stacked below A have outer rays near x = 1; one stroke along y = -11
  // crosses them all. A ray more than a tenth nearer the end's previous position (2, -11)
  // wins; rays within a tenth of the nearest are decided by the tangent point nearest A's,
  // and an exact tie (two sibling pegs on one spot) by the later peg in the file. Each level
  // is played in both file orders.
  struct Case {
    const char* what;
    std::vector<CircleData> pegs;  // below A, in file order
    const char* winner;            // the peg wrapped straight from A
  };
  auto stacked = [](const char* name, const char* sibling) {
    CircleData c = Peg(name, 0, -3);
    c.siblings = {sibling};
    return c;
  };
  const Case cases[] = {
      {"one ray, the nearer tangent point", {Peg("B", 0, -2), Peg("C", 0, -5)}, "B"},
      {"C's ray 0.05 nearer, B's point nearer", {Peg("B", 0, -2), Peg("C", 0.03f, -5)}, "B"},
      {"C's ray 0.3 nearer", {Peg("B", 0, -2), Peg("C", 0.35f, -5)}, "C"},
      {"D nearest, C within a tenth of D, B within a tenth of C only",
       {Peg("B", 0, -2), Peg("C", 0.045f, -5), Peg("D", 0.13f, -8)}, "C"},
      {"an exact tie", {stacked("B", "C"), stacked("C", "B")}, "later"},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      std::vector<CircleData> pegs{FirstPeg("A", 0, 4)};
      if (reversed)
        pegs.insert(pegs.end(), c.pegs.rbegin(), c.pegs.rend());
      else
        pegs.insert(pegs.end(), c.pegs.begin(), c.pegs.end());
      std::string winner = c.winner == std::string("later") ? pegs.back().name : c.winner;
      LevelSession s(Level(pegs, {}, 12));
      s.RunFrames(kSettle);
      DragRopeAndHold(s, {{2, -11}});
      ASSERT_EQ(s.State().attachCount, 0) << c.what;
      DragRopeAndHold(s, {{0, -11}}, 100);  // one frame
      EXPECT_EQ(CircleOf(s.State(), "A").next, winner) << c.what << (reversed ? ", reversed" : "");
    }
  }
}

TEST(Wrapping, NoAttachInAFrameThatDetached) {
  // The stroke from (0, -4) to (8, -1.5) crosses B's arriving tangent and C's inner ray from A.
  const LevelData level = Level({FirstPeg("A", 0, 4), Peg("B", 0, -2), Peg("C", 3, 4)});
  {
    LevelSession s(level);
    s.RunFrames(kSettle);
    WrapB(s);
    DragRopeAndHold(s, {{8, -1.5f}}, 100);
    s.RunFrames(3);
    auto st = s.State();
    EXPECT_EQ(st.detachCount, 1);
    EXPECT_EQ(st.attachCount, 1) << "only B's earlier attach";
    EXPECT_FALSE(CircleOf(st, "C").used);
    EXPECT_EQ(st.current, "A");
  }
  {
    // The same stroke with nothing to detach wraps C (inner tangent: the winding reverses).
    LevelSession s(level);
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{0, -4}});
    DragRopeAndHold(s, {{8, -1.5f}}, 100);
    auto st = s.State();
    EXPECT_EQ(st.current, "C");
    EXPECT_FALSE(CircleOf(st, "C").clockwise);
  }
}

TEST(Wrapping, ACircleIsNeverAttachedWhileItsSiblingIsCurrent) {
  for (bool siblings : {false, true}) {
    LevelData level = Arc();
    if (siblings) level.circles[2].siblings = {"B"};  // C lists B
    LevelSession s(level);
    s.RunFrames(kSettle);
    DragRopeAndHold(s, ArcWrapB());
    ASSERT_EQ(s.State().current, "B");
    DragRopeAndHold(s, {{5, 2.5f}, {5, 0.5f}});
    EXPECT_EQ(s.State().current, siblings ? "B" : "C");
    EXPECT_EQ(CircleOf(s.State(), "C").used, !siblings);
  }
}

TEST(Wrapping, AStrokeThatDoesNotMoveTheRopeEndAttachesNothing) {
  // Without a grab the end only drops and drifts; sweeping the finger elsewhere does nothing.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  s.Touch(LevelSession::Phase::Down, {4, -8});  // outside the grab area
  s.RunFrame();
  for (float x = 4; x >= -2; x -= 0.25f) {
    s.Touch(LevelSession::Phase::Move, {x, -4});
    s.RunFrame();
  }
  auto st = s.State();
  EXPECT_EQ(st.attachCount, 0);
  EXPECT_NEAR(st.ropeEndX, 1, 1e-4f);
  EXPECT_NEAR(st.ropeEndY, 2.5f, 1e-4f);
}

TEST(Wrapping, TappingTheFirstCircleReversesItsDirectionOnlyWhileItIsCurrent) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  Geometry::Circle* a = s.FindCircle("A");
  std::vector<bool> raised;
  a->OnFirstCircleRotationChange.Add([&](bool cw) { raised.push_back(cw); });
  s.Touch(LevelSession::Phase::Down, {0, 4.5f});
  s.RunFrames(3);
  s.Touch(LevelSession::Phase::Up, {0, 4.5f});
  s.RunFrames(kSettle);
  EXPECT_FALSE(a->IsClockwise);
  EXPECT_EQ(raised, (std::vector<bool>{false}));
  EXPECT_LT(s.State().ropeEndX, 0) << "the rope now leaves on the left";

  // A third peg stays free, so touching A cannot close the rope either.
  LevelSession wrapped(Level({FirstPeg("A", 0, 4), Peg("B", 0, -2), Peg("C", -3.5f, 7)}));
  wrapped.RunFrames(kSettle);
  WrapB(wrapped);
  wrapped.Touch(LevelSession::Phase::Up, {0, -4});
  wrapped.RunFrames(2);
  wrapped.Touch(LevelSession::Phase::Down, {0, 4.5f});
  wrapped.RunFrames(2);
  EXPECT_TRUE(wrapped.FindCircle("A")->IsClockwise);
}

namespace {
/// The first circle's turn so far: what its object has turned plus the spin still to apply.
float TurnOf(Geometry::Circle* c) { return c->Owner()->Rotation().ZDegrees() + c->PendingRotation().ZDegrees(); }
}  // namespace

TEST(Wrapping, PayingOutRopeTurnsTheWrappedCirclesAndHaulingInTurnsThemBack) {
  // Each unit of rope paid out turns a circle of radius R by 180 / (2 pi R) degrees in its
  // own winding (clockwise: negative); hauling in turns it back.
  for (float r : {1.f, 0.5f}) {
    LevelSession s(Level({FirstPeg("A", 0, 4, r)}));
    s.RunFrames(kSettle);
    Geometry::Circle* a = s.FindCircle("A");
    Rope* rope = a->Rope;
    float rest = s.State().ropeEndY;
    const float perUnit = 180 / (6.2831855f * r);
    struct Step {
      float toY;
    };
    for (Step step : {Step{rest - 3}, Step{rest}}) {
      float turn = TurnOf(a), length = rope->Length();
      DragRopeAndHold(s, {{r, step.toY}}, 0.1f);
      float paidOut = rope->Length() - length;
      ASSERT_GT(std::fabs(paidOut), 2.5f);
      EXPECT_NEAR(std::remainder(TurnOf(a) - turn, 360.f), -paidOut * perUnit, 0.05f) << "radius " << r << ", to y " << step.toY;
    }
  }
}

TEST(Wrapping, ASpinKeepsTurningAndDiesAwayWhileTheRopeIsFrozen) {
  // The level controller freezes the rope (hint tutorial); the last frame's spin is applied
  // again every frame, shrinking by 4 x the frame time each time.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{1, -0.5f}}, 0.1f);
  Geometry::Circle* a = s.FindCircle("A");
  float spin = a->PendingRotation().ZDegrees();
  ASSERT_LT(spin, -1) << "paying out turns A clockwise";
  s.GetPointer()->IsGameReady = false;
  float rot = a->Owner()->Rotation().ZDegrees();
  s.RunFrame();
  EXPECT_NEAR(a->Owner()->Rotation().ZDegrees(), rot + spin, 1e-3f) << "the spin is applied again";
  EXPECT_NEAR(a->PendingRotation().ZDegrees(), spin * (1 - 4.f / 60), 1e-3f);
  rot = a->Owner()->Rotation().ZDegrees();
  s.RunFrames(60);
  EXPECT_LT(a->Owner()->Rotation().ZDegrees(), rot - 10) << "and keeps turning the same way";
  EXPECT_LT(std::fabs(a->PendingRotation().ZDegrees()), std::fabs(spin) * 0.02f) << "until it dies away";
}

TEST(Wrapping, ReversingTheFirstCircleMovesTheFreeCirclesTangents) {
  // Once A winds counter-clockwise the rope hangs on its left, and B's tangent rays are the
  // left ones: a stroke under B from the left wraps it counter-clockwise.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  s.Touch(LevelSession::Phase::Down, {0, 4.5f});
  s.RunFrame();
  s.Touch(LevelSession::Phase::Up, {0, 4.5f});
  s.RunFrames(kSettle);
  ASSERT_FALSE(s.FindCircle("A")->IsClockwise);
  Geometry::Circle* b = s.FindCircle("B");
  EXPECT_NEAR(b->OuterTangentToInfinity.P1->X, -1, 1e-3f);
  EXPECT_NEAR(b->OuterTangentToInfinity.P1->Y, -2, 1e-3f);
  DragRopeAndHold(s, {{-2, -4}, {0, -4}});
  auto st = s.State();
  EXPECT_EQ(st.current, "B");
  EXPECT_EQ(st.attachCount, 1);
  EXPECT_FALSE(CircleOf(st, "B").clockwise);
}
