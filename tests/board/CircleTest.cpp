// Circle geometry on a fresh board (no frame run, so nothing else has moved the lines), and the highlight fade.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "BoardFixture.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "geometry/Geometry.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierRope.h"

using namespace board_test;
using Geometry::Circle;
using Geometry::Point;

namespace {

void ExpectAt(const Point& p, float x, float y, const char* what) {
  EXPECT_NEAR(p.X, x, 1e-4f) << what;
  EXPECT_NEAR(p.Y, y, 1e-4f) << what;
}

struct TwoPegs : ::testing::Test {
  LevelSession s{Level({FirstPeg("A", 0, 0), Peg("B", 10, 0)}, {}, 8)};
  Circle* a = s.FindCircle("A");
  Circle* b = s.FindCircle("B");
};

}  // namespace

TEST_F(TwoPegs, RadiusIsScaleTimesColliderRadius) {
  LevelSession small(Level({FirstPeg("A", 0, 0, 0.5f), Peg("B", 3, 0, 1.75f)}));
  EXPECT_FLOAT_EQ(small.FindCircle("A")->Radius(), 0.5f);
  EXPECT_FLOAT_EQ(small.FindCircle("B")->Radius(), 1.75f);
  ExpectAt(small.FindCircle("B")->Center(), 3, 0, "centre");
}

TEST_F(TwoPegs, CommonTangentsRunFromTheReferenceCircle) {
  b->RefreshInnerOuterTangents(*a);
  ExpectAt(*b->OuterTangent().P1, 0, 1, "outer P1");
  ExpectAt(*b->OuterTangent().P2, 10, 1, "outer P2");
  ExpectAt(*b->InnerTangent().P1, 0.2f, std::sqrt(0.96f), "inner P1");
  ExpectAt(*b->InnerTangent().P2, 9.8f, -std::sqrt(0.96f), "inner P2");
  // The second pair mirrors the first below the centre line.
  ExpectAt(*b->OuterTangent2().P1, 0, -1, "outer2 P1");
  ExpectAt(*b->InnerTangent2().P2, 9.8f, std::sqrt(0.96f), "inner2 P2");
}

TEST_F(TwoPegs, ChosenTangentsFollowTheReferenceWinding) {
  b->RefreshAndChooseIOTangents(*a);  // a winds clockwise: the upper outer tangent
  ExpectAt(*b->ChosenOuterTangent.P2, 10, 1, "chosen outer");
  ExpectAt(*b->OuterTangentToInfinity.P1, 10, 1, "ray start");
  ExpectAt(*b->OuterTangentToInfinity.P2, 100, 1, "ray end");
  b->RefreshAndChooseIOTangents(*a, false);
  ExpectAt(*b->ChosenOuterTangent.P2, 10, -1, "chosen outer, counter-clockwise");
}

TEST_F(TwoPegs, OverlappingCirclesKeepTheirInnerTangents) {
  b->RefreshInnerOuterTangents(*a);
  Point innerBefore = *b->InnerTangent().P2;
  b->ChangeCoordinates(1.5f, 0);  // overlapping now; ChangeCoordinates does not move the lines
  b->RefreshInnerOuterTangents(*a);
  ExpectAt(*b->InnerTangent().P2, innerBefore.X, innerBefore.Y, "inner kept");
  ExpectAt(*b->OuterTangent().P2, 1.5f, 1, "outer refreshed");
}

TEST_F(TwoPegs, CircleInsideAnotherChangesNoTangent) {
  LevelSession nested(Level({FirstPeg("A", 0, 0, 3), Peg("B", 0.5f, 0, 1)}));
  Circle* big = nested.FindCircle("A");
  Circle* inner = nested.FindCircle("B");
  inner->RefreshInnerOuterTangents(*big);
  ExpectAt(*inner->OuterTangent().P1, 0.5f, 0, "untouched (still at the centre)");
  ExpectAt(*inner->InnerTangent().P2, 0.5f, 0, "untouched");
}

TEST_F(TwoPegs, TangentPointsFromTheFarEnd) {
  a->RefreshRope(Point(10, 0), false);
  ExpectAt(a->T1, 0.1f, std::sqrt(0.99f), "T1");
  ExpectAt(a->T2, 0.1f, -std::sqrt(0.99f), "T2");
  ExpectAt(a->T, 0.1f, std::sqrt(0.99f), "clockwise leaves from T1");
  ExpectAt(a->Rope->P1(), 0.1f, std::sqrt(0.99f), "rope P1");
  ExpectAt(a->Rope->P2(), 10, 0, "rope P2");
  a->RefreshTangents(false, false);
  ExpectAt(a->T, 0.1f, -std::sqrt(0.99f), "counter-clockwise leaves from T2");
  EXPECT_FALSE(a->IsClockwise);
}

TEST_F(TwoPegs, FarEndOnTheRimGivesTheEndItself) {
  a->RefreshRope(Point(1, 0), false);
  ExpectAt(a->T1, 1, 0, "T1");
  ExpectAt(a->T2, 1, 0, "T2");
}

TEST_F(TwoPegs, FarEndInsideGivesNonNumbers) {
  a->RefreshRope(Point(0.5f, 0), false);
  EXPECT_TRUE(a->T.IsNaN());
  EXPECT_TRUE(a->Rope->P1().IsNaN());
}

TEST_F(TwoPegs, FirstCircleHasNoAttachPointNorDetachTangent) {
  Point p = a->AttachPoint();
  EXPECT_TRUE(p.IsNull);
  ExpectAt(p, 0, 0, "null point");
  EXPECT_EQ(a->DetachTangent(), nullptr);
  EXPECT_NE(b->DetachTangent(), nullptr);
}

TEST_F(TwoPegs, RopeLengthIsTruncated) {
  struct Case {
    float length;
    int want;
  };
  for (Case c : {Case{2.9f, 2}, Case{3.0f, 3}, Case{0.99f, 0}}) {
    a->Rope->SetLine(Point(1, 1), Point(1 + c.length, 1));
    EXPECT_EQ(a->Rope->GetLength(), c.want) << c.length;
  }
  // A NaN or huge length must not reach the statistics as an undefined cast.
  const float nan = std::nanf("");
  a->Rope->SetLine(Point(1, 1), Point(nan, 1));
  EXPECT_EQ(a->Rope->GetLength(), 0);
  a->Rope->SetLine(Point(-3e38f, 0), Point(3e38f, 0));
  EXPECT_EQ(a->Rope->GetLength(), INT_MAX);
  a->Rope->SetLine(Point(0, 0), Point(1e10f, 0));
  EXPECT_EQ(a->Rope->GetLength(), INT_MAX);
}

TEST_F(TwoPegs, ArcBoundsAreWidenedByTenDegrees) {
  // The arc runs from the start radius at 0 degrees to the end radius at 90 degrees
  // counter-clockwise (or -90 degrees clockwise).
  struct Case {
    bool clockwise;
    float degrees;
    bool inside;
  };
  const Case cases[] = {
      {false, 45, true},  {false, 95, true},  {false, 105, false}, {false, -5, true},
      {false, -15, false}, {false, 180, false}, {true, -45, true},   {true, -95, true},
      {true, -105, false}, {true, 5, true},    {true, 15, false},   {true, 180, false},
  };
  for (const Case& c : cases) {
    a->SetAttachedDegree(Point(1, 0));
    // Leaving at 90 degrees (clockwise: -90) means a far end on the tangent through that point.
    float endY = c.clockwise ? -1.f : 1.f;
    a->RefreshRopeOnAttachWithoutRender(Point(-5, endY), c.clockwise);
    ASSERT_NEAR(a->EndRadius().P2->X, 0, 1e-4f);
    ASSERT_NEAR(a->EndRadius().P2->Y, endY, 1e-4f);
    float rad = c.degrees * engine::kDeg2Rad;
    EXPECT_EQ(a->IntersectionIsInBounds(Point(std::cos(rad), std::sin(rad))), c.inside)
        << (c.clockwise ? "clockwise " : "counter-clockwise ") << c.degrees;
  }
}

TEST_F(TwoPegs, SiblingsAreLookedUpByIdentity) {
  LevelData level = Level({FirstPeg("A", 0, 0), Peg("B", 3, 0), Peg("C", 6, 0)});
  level.circles[2].siblings = {"B"};
  LevelSession withSiblings(level);
  Circle* c = withSiblings.FindCircle("C");
  EXPECT_TRUE(c->IsSibling(withSiblings.FindCircle("B")));
  EXPECT_FALSE(c->IsSibling(withSiblings.FindCircle("A")));
  EXPECT_TRUE(c->HasSiblings());
  EXPECT_FALSE(withSiblings.FindCircle("B")->HasSiblings());
}

namespace {
/// Runs frames until the circle's highlight fade towards `target` ends (at most `limit`),
/// checking that the overlay only moves towards it; returns how many frames ran.
int FramesUntilTheHighlightEnds(LevelSession& s, Circle* c, float target, int limit = 120) {
  int frames = 0;
  float last = c->OverlaySprite()->color.a;
  bool rising = target > last;
  while (c->IsHighlightFading() && frames < limit) {
    s.RunFrame();
    ++frames;
    float a = c->OverlaySprite()->color.a;
    EXPECT_TRUE(rising ? a >= last : a <= last) << "frame " << frames << ": " << last << " then " << a;
    last = a;
  }
  return frames;
}
}  // namespace

TEST(Highlight, AnAttachFadesTheOverlayInWithinAFifthOfASecondAndADetachFadesItOut) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  Circle* b = s.FindCircle("B");
  ASSERT_NE(b->OverlaySprite(), nullptr);
  EXPECT_EQ(b->OverlaySprite()->color.a, 0);
  WrapB(s);
  ASSERT_EQ(s.State().current, "B");
  // 0.2 s at 60 frames a second, and a frame for rounding.
  EXPECT_LE(FramesUntilTheHighlightEnds(s, b, 1), 13);
  EXPECT_FALSE(b->IsHighlightFading());
  EXPECT_EQ(b->OverlaySprite()->color.a, 1);
  DragRopeAndHold(s, {{2, -4}});
  ASSERT_EQ(s.State().current, "A");
  EXPECT_LE(FramesUntilTheHighlightEnds(s, b, 0), 13);
  EXPECT_FALSE(b->IsHighlightFading());
  EXPECT_EQ(b->OverlaySprite()->color.a, 0);
}

TEST(Highlight, AFadeTurnedBackHalfwayStartsFromWhereTheOverlayStands) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  Circle* b = s.FindCircle("B");
  b->Highlight(true);
  s.RunFrames(6);
  float halfway = b->OverlaySprite()->color.a;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  b->Highlight(false);
  s.RunFrame();
  EXPECT_LE(b->OverlaySprite()->color.a, halfway) << "no jump back to full";
  EXPECT_LE(FramesUntilTheHighlightEnds(s, b, 0), 13);
  EXPECT_EQ(b->OverlaySprite()->color.a, 0);
  // A fade to where the overlay already stands ends at once.
  b->Highlight(false);
  EXPECT_FALSE(b->IsHighlightFading());
  EXPECT_EQ(b->OverlaySprite()->color.a, 0);
}

TEST(RopeCurve, AnEndThatIsNotANumberFallsBackToTheOtherEndAndWarns) {
  struct Case {
    Point p1, p2;
    const char* warning;
    Point start;  // where both ends of the new curve go
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {Point(nan, nan), Point(2.5f, -1), "p1 IS naN : (2.50, -1.00)", Point(2.5f, -1)},
      {Point(1.25f, 3), Point(nan, nan), "P2 is Nan : (1.25, 3.00)", Point(1.25f, 3)},
  };
  for (const Case& c : cases) {
    LevelSession s(Level({FirstPeg("A", 0, 0), Peg("B", 10, 0)}));
    Rope* rope = s.FindCircle("B")->Rope;
    ASSERT_EQ(BezierRopeOf(*rope), nullptr) << "a fresh piece has no curve yet";
    engine::Log::Clear();
    rope->SetLine(c.p1, c.p2);
    rope->CreateMesh();
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, c.warning), 1) << c.warning;
    BezierRope* curve = BezierRopeOf(*rope);
    ASSERT_NE(curve, nullptr);
    for (BezierControlPoint* end : curve->ControlPoints) {
      ASSERT_NE(end, nullptr);
      ExpectAt(Point(end->Position()), c.start.X, c.start.Y, c.warning);
    }
  }
}

TEST(RopeCurve, AWrapThatEndsInsideTheNewCircleStartsItsCurveAtTheRopeEnd) {
  // One frame from (2, -4) to (0.5, -2.2) crosses B's ray and ends inside B: B's piece
  // leaves from no tangent point, so its first curve starts at the rope end, with a warning.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{2, -4}});
  engine::Log::Clear();
  DragRopeAndHold(s, {{0.5f, -2.2f}}, 100);
  ASSERT_EQ(s.State().current, "B");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "p1 IS naN : (0.50, -2.20)"), 1);
  BezierRope* curve = BezierRopeOf(*s.FindCircle("B")->Rope);
  ASSERT_NE(curve, nullptr);
  for (BezierControlPoint* end : curve->ControlPoints) ExpectAt(Point(end->Position()), 0.5f, -2.2f, "curve end");
}
