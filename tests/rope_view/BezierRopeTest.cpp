// The rope curve on its template: set-up, drawing, straight short pieces, the
// handle on its springs, showing and hiding, and the developer keys.
#include <cmath>
#include <limits>

#include "RopeViewFixture.h"

namespace {
using namespace ropeview_test;
using engine::Vec3;

// Takes one rope piece through its life: built hidden, placed by InitRope, shown by EnableRope,
// moved by UpdateRope or UpdateAttachedRope, then hidden or dropped. Its two ends are kinematic
// bodies put where the caller says, and the handle between them is a dynamic body on two springs.
// The handle is the middle control point of the drawn curve, so its lag is what bends the rope.
// Positions are therefore compared exactly right after a placement, and with a tolerance once
// frames have let the springs act.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(RopeViewTest, TemplateBuildsAHiddenPolylineAndTheSpringHungHandle) {
  BezierRope* rope = MakeRope();
  ASSERT_NE(rope, nullptr);
  EXPECT_FALSE(rope->IsActive);
  engine::LineRenderer* line = rope->GetLineRenderer();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->sortingLayer, "Rope");
  EXPECT_EQ(line->sortingOrder, 5);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.15f);
  EXPECT_EQ(line->numCornerVertices, 10);
  EXPECT_EQ(line->numCapVertices, 10);
  EXPECT_FALSE(line->Enabled());

  for (BezierControlPoint* end : rope->ControlPoints) {
    ASSERT_NE(end, nullptr);
    ASSERT_NE(end->Body(), nullptr);
    EXPECT_EQ(end->Body()->Type(), engine::BodyType::Kinematic);
  }
  ASSERT_NE(rope->Handle, nullptr);
  ASSERT_NE(rope->Handle->Body(), nullptr);
  EXPECT_EQ(rope->Handle->Body()->Type(), engine::BodyType::Dynamic);
  const auto& springs = rope->Handle->SpringJoints();
  ASSERT_EQ(springs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Spring i must hang on end i, so that the two together pull the handle towards the middle of
    // both ends and not twice towards one.
    EXPECT_EQ(springs[i]->connectedBody, rope->ControlPoints[i]->Body());
    // A damping ratio of 1 is critical damping, the least that brings a spring to rest without
    // swinging back and forth.
    EXPECT_FLOAT_EQ(springs[i]->dampingRatio, 1);
    EXPECT_FLOAT_EQ(springs[i]->frequency, 20);
  }
}

TEST_F(RopeViewTest, InitRopePlacesTheEndsAndTheHandleMidway) {
  BezierRope* rope = MakeRope();
  rope->InitRope({1, 2, 0}, {5, 4, 0});
  EXPECT_EQ(rope->ControlPoints[0]->Position(), Vec3(1, 2, 0));
  EXPECT_EQ(rope->ControlPoints[1]->Position(), Vec3(5, 4, 0));
  // The midpoint is ((1 + 5) / 2, (2 + 4) / 2) = (3, 3).
  EXPECT_EQ(rope->Handle->Position(), Vec3(3, 3, 0));
  // The control objects stay in the board's plane whatever depth they are given.
  rope->UpdateRope({0, 0, 4}, {2, 0, -3});
  EXPECT_EQ(rope->ControlPoints[0]->Position().z, 0);
  EXPECT_EQ(rope->ControlPoints[1]->Position().z, 0);
  // No frame has run since the ends moved, so the springs have had no time to act and the old
  // midpoint must still be there exactly.
  EXPECT_EQ(rope->Handle->Position(), Vec3(3, 3, 0)) << "UpdateRope leaves the handle to its springs";
}

TEST_F(RopeViewTest, DrawsTwentyOnePointsAtRopeDepthAndSetsTheSpringsToHalfTheLength) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {4, 0, 0});
  rope->EnableRope();
  // The expected curve is exact, so the handle must still be at (2, -2) when the line is drawn; a
  // physics step in between would let the springs move it.
  InUpdate([&] { rope->Handle->SetPosition({2, -2, 0}); });
  const auto& pts = rope->GetLineRenderer()->positions;
  ASSERT_EQ(pts.size(), 21u);
  // Twenty equal steps of t give 21 points, because both ends are drawn.
  for (int i = 0; i <= 20; ++i) {
    SCOPED_TRACE(i);
    Vec3 want = BezierHandle::Bezier::GetPoint({0, 0, 0}, {2, -2, 0}, {4, 0, 0}, i / 20.f);
    EXPECT_NEAR(pts[i].x, want.x, 1e-5f);
    EXPECT_NEAR(pts[i].y, want.y, 1e-5f);
    EXPECT_FLOAT_EQ(pts[i].z, -0.5f);
  }
  EXPECT_NEAR(pts[10].y, -1, 1e-5f) << "the middle of the curve is half way to the handle";
  // The ends are 4 apart, so each spring rests at 2 and the handle is at ease in the middle of the
  // chord.
  for (auto* spring : rope->Handle->SpringJoints()) EXPECT_FLOAT_EQ(spring->distance, 2);
}

TEST_F(RopeViewTest, ShortPiecesAreStraightAndOneUnitIsAlreadyACurve) {
  // The rows 0.999 and 1.0 pin the limit: a length strictly below 1 is straight, and exactly 1 is
  // already curved.
  struct Case {
    float length;
    bool straight;
  } cases[] = {{0.5f, true}, {0.999f, true}, {1.0f, false}, {3.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    BezierRope* rope = MakeRope();
    rope->InitRope({0, 0, 0}, {c.length, 0, 0});
    rope->EnableRope();
    // The handle well off the chord: only the distance decides the shape.
    InUpdate([&] { rope->Handle->SetPosition({c.length / 2, 1, 0}); });
    // The handle is 1 off the chord and weighs 0.5 at the middle of the curve, so a curve bulges
    // by 0.5 and a straight piece by nothing.
    float off = MaxOffLine(*rope);
    if (c.straight)
      EXPECT_NEAR(off, 0, 1e-6f);
    else
      EXPECT_NEAR(off, 0.5f, 1e-4f);
    engine.Destroy(rope->Owner());
  }
}

TEST_F(RopeViewTest, PositionsWithoutANumberAreIgnored) {
  BezierRope* rope = MakeRope();
  rope->InitRope({1, 1, 0}, {3, 1, 0});
  rope->ControlPoints[0]->SetPosition({kNaN, 5, 0});
  rope->Handle->SetPosition({kNaN, 5, 0});
  // NaN equals nothing, not even itself, so an exact match here also proves that no coordinate
  // became NaN.
  EXPECT_EQ(rope->ControlPoints[0]->Position(), Vec3(1, 1, 0));
  EXPECT_EQ(rope->Handle->Position(), Vec3(2, 1, 0));
  // A far end without a number moves only the other end; the midpoint has no number either.
  rope->InitRope({0, 0, 0}, {kNaN, 0, 0});
  EXPECT_EQ(rope->ControlPoints[0]->Position(), Vec3(0, 0, 0));
  EXPECT_EQ(rope->ControlPoints[1]->Position(), Vec3(3, 1, 0));
  // The handle keeps (1 + 3) / 2 = 2 from the first InitRope.
  EXPECT_EQ(rope->Handle->Position(), Vec3(2, 1, 0));
  // A y without a number would spoil x as well through the transform, so it is refused too.
  rope->ControlPoints[1]->SetPosition({4, kNaN, 0});
  EXPECT_EQ(rope->ControlPoints[1]->Position(), Vec3(3, 1, 0));
}

TEST_F(RopeViewTest, EnableAndDisableAreIdempotentAndDisableStopsTheHandle) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {4, 0, 0});
  rope->EnableRope();
  rope->EnableRope();
  EXPECT_TRUE(rope->IsActive);
  EXPECT_TRUE(rope->GetLineRenderer()->Enabled());

  // Raising both ends stretches the springs and gives the handle speed. Without that speed,
  // finding zero velocity after DisableRope would prove nothing.
  rope->UpdateRope({0, 3, 0}, {4, 3, 0});
  Frames(5);
  ASSERT_GT(rope->Handle->Body()->Velocity().Length(), 0.1f) << "the handle should be swinging up";
  rope->DisableRope();
  EXPECT_FALSE(rope->IsActive);
  EXPECT_FALSE(rope->GetLineRenderer()->Enabled());
  EXPECT_EQ(rope->Handle->Body()->Velocity(), engine::Vec2(0, 0));

  // Already inactive: nothing happens, not even a stop.
  rope->Handle->Body()->SetVelocity({1, 1});
  rope->DisableRope();
  EXPECT_EQ(rope->Handle->Body()->Velocity(), engine::Vec2(1, 1));
  EXPECT_FALSE(rope->IsActive);
}

TEST_F(RopeViewTest, HiddenCurveIsNotRedrawn) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {4, 0, 0});
  Frames(1);
  EXPECT_TRUE(rope->GetLineRenderer()->positions.empty());
  rope->EnableRope();
  Frames(1);
  EXPECT_EQ(rope->GetLineRenderer()->PositionCount(), 21);
  rope->DisableRope();
  rope->UpdateRope({0, 0, 0}, {8, 0, 0});
  Frames(1);
  // The end moved to x = 8 while the rope was hidden, so the last point must still be the 4 drawn
  // in the last visible frame.
  EXPECT_NEAR(rope->GetLineRenderer()->positions.back().x, 4, 1e-5f);
}

TEST_F(RopeViewTest, AttachedRopeIsTautInTheFrameOfTheAttach) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {4, 0, 0});
  rope->EnableRope();
  Frames(20);
  rope->UpdateRope({0, 0, 0}, {4, 3, 0});
  Frames(3);
  ASSERT_GT(MaxOffLine(*rope), 0.05f) << "the handle should still lag behind the moved end";

  InUpdate([&] { rope->UpdateAttachedRope({0, 0, 0}, {6, 3, 0}); });
  // UpdateAttachedRope puts the handle on the new midpoint, (6 / 2, 3 / 2), itself. With the
  // middle control point on the chord the curve is straight at once, where UpdateRope would leave
  // the springs to catch up over several frames.
  EXPECT_EQ(rope->Handle->Position(), Vec3(3, 1.5f, 0));
  EXPECT_NEAR(MaxOffLine(*rope), 0, 1e-5f);
}

TEST_F(RopeViewTest, SpringsPullTheHandleAfterTheMovedEnds) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {4, 0, 0});
  rope->EnableRope();
  Frames(60);
  EXPECT_NEAR(rope->Handle->Position().x, 2, 0.01f);
  EXPECT_NEAR(rope->Handle->Position().y, 0, 0.2f) << "a slight sag at most";

  // Both ends go up by 3 and right by 1, so the handle's new resting place is near (3, 3). One
  // frame must leave it well short of that, and the 90 that follow must bring it there.
  rope->UpdateRope({1, 3, 0}, {5, 3, 0});
  Frames(1);
  EXPECT_LT(rope->Handle->Position().y, 2) << "the handle follows with slack, not at once";
  Frames(90);
  EXPECT_NEAR(rope->Handle->Position().x, 3, 0.05f);
  EXPECT_NEAR(rope->Handle->Position().y, 3, 0.2f);
  EXPECT_LT(rope->Handle->Position().y, 3) << "gravity keeps a slight sag";
}

TEST_F(RopeViewTest, DetachToPhysicsLetsBothEndsFall) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {3, 0, 0});
  rope->EnableRope();
  rope->DetachToPhysics();
  for (BezierControlPoint* end : rope->ControlPoints) EXPECT_EQ(end->Body()->Type(), engine::BodyType::Dynamic);
  Frames(30);
  // Kinematic bodies ignore gravity, dynamic ones do not; with neither end held, the whole piece
  // drops.
  for (BezierControlPoint* end : rope->ControlPoints) EXPECT_LT(end->Position().y, -0.5f);
}

TEST_F(RopeViewTest, KeysPAndOSwitchTheFarEndBetweenDynamicAndKinematic) {
  BezierRope* rope = MakeRope();
  rope->InitRope({0, 0, 0}, {3, 0, 0});
  rope->EnableRope();
  PressKey("P");
  EXPECT_EQ(rope->ControlPoints[1]->Body()->Type(), engine::BodyType::Dynamic);
  // Only the far end, index 1, answers the keys; the near end stays held.
  EXPECT_EQ(rope->ControlPoints[0]->Body()->Type(), engine::BodyType::Kinematic);
  PressKey("O");
  EXPECT_EQ(rope->ControlPoints[1]->Body()->Type(), engine::BodyType::Kinematic);

  // The direct calls must do the same as the keys. They start from a kinematic end, so each of
  // them has a visible change to make.
  rope->SwitchToPhysics();
  EXPECT_EQ(rope->ControlPoints[1]->Body()->Type(), engine::BodyType::Dynamic);
  rope->SwitchToSimulated();
  EXPECT_EQ(rope->ControlPoints[1]->Body()->Type(), engine::BodyType::Kinematic);
}

}  // namespace
