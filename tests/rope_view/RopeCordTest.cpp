// The whole rope drawn as one cord: arcs on the wrapped pegs, one unbroken
// polyline from the first peg to the free end, every piece present in the frame
// of its attach, and a closed loop once the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../board/BoardFixture.h"
#include "app/Paths.h"
#include "levels/LevelFile.h"
#include "engine/Renderers.h"
#include "rope_view/BezierRope.h"
#include "rope_view/RopeCord.h"

namespace {
using namespace board_test;
using engine::Vec2;
using engine::Vec3;

TEST(RopeCordArc, RunsTheRopesWayRoundTheCircle) {
  struct Case {
    const char* name;
    bool clockwise;
    Vec2 from, to;
    float sweepDeg;  // expected turn
    Vec2 through;    // a point the arc passes near
  } cases[] = {
      {"quarter clockwise", true, {0, 2}, {2, 0}, 90, {1.414f, 1.414f}},
      {"three quarters counter-clockwise", false, {0, 2}, {2, 0}, 270, {-2, 0}},
      {"across the seam of the angles", true, {-2, 0.01f}, {-2, -0.01f}, 359.4f, {2, 0}},
      {"a full turn through rounding is none", false, {2, 0}, {2, -1e-6f}, 0, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> pts;
    RopeCord::AppendArc({0, 0}, 2, c.clockwise, c.from, c.to, pts);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR((pts.front().xy() - c.from).Length(), 0, 1e-3f);
    float turned = 0, nearest = 1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(pts[i].xy().Length(), 2, 1e-4f);
      nearest = std::min(nearest, (pts[i].xy() - c.through).Length());
      if (i == 0) continue;
      Vec2 a = pts[i - 1].xy(), b = pts[i].xy();
      float step = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
      EXPECT_LE(step * (c.clockwise ? -1 : 1), 0.2f) << "always the rope's way, in small steps";
      EXPECT_GE(step * (c.clockwise ? -1 : 1), 0.f);
      turned += std::fabs(step);
    }
    EXPECT_NEAR(turned * 57.29578f, c.sweepDeg, 0.5f);
    EXPECT_LT(nearest, 0.2f);
    if (c.sweepDeg > 0) {
      EXPECT_NEAR((pts.back().xy() - c.to).Length(), 0, 1e-3f);
    }
  }
  std::vector<Vec3> none;
  RopeCord::AppendArc({0, 0}, 0, true, {0, 0}, {0, 0}, none);
  EXPECT_TRUE(none.empty()) << "a circle with no radius has no arc";
}

RopeCord* CordOf(LevelSession& s) { return s.GetPointer()->Owner()->GetComponent<RopeCord>(); }

// The cord has no gap: no step longer than `most`, and it starts where the rope
// leaves the first circle and ends on the free end.
void ExpectUnbroken(LevelSession& s, float most) {
  RopeCord* cord = CordOf(s);
  ASSERT_NE(cord, nullptr);
  const auto& pts = cord->GetLineRenderer()->positions;
  ASSERT_GE(pts.size(), 2u);
  for (size_t i = 1; i < pts.size(); ++i) ASSERT_LE((pts[i] - pts[i - 1]).Length(), most) << i;
  Pointer* p = s.GetPointer();
  Rope* first = p->FirstCircle()->Rope;
  EXPECT_NEAR((pts.front().xy() - first->P1().Pos()).Length(), 0, 1e-3f);
  Vec2 end = p->CurrentRope()->P2().Pos();
  EXPECT_NEAR((pts.back().xy() - end).Length(), 0, 1e-3f) << "the cord runs to the free end";
}

int PointsOnRim(const std::vector<Vec3>& pts, Geometry::Circle* c) {
  int n = 0;
  for (const Vec3& q : pts) n += std::fabs((q.xy() - c->Center().Pos()).Length() - c->Radius()) < 1e-3f;
  return n;
}

TEST(RopeCord, DrawsEveryPieceAndArcAsOneLineFromTheFirstFrameOfAnAttach) {
  LevelSession s(Arc());
  s.RunFrames(kSettle);
  // Grab and drag frame by frame; check the cord in the very frame each attach happens.
  Vec2 at = RopeEndOf(s);
  s.Touch(LevelSession::Phase::Down, at);
  s.RunFrame();
  int attaches = 0;
  for (Vec2 to : ArcWrapBThenCThenD()) {
    int n = std::max(1, static_cast<int>(std::ceil((to - at).Length() / 0.1f)));
    for (int k = 1; k <= n; ++k) {
      s.Touch(LevelSession::Phase::Move, at + (to - at) * (static_cast<float>(k) / n));
      s.RunFrame();
      if (s.State().attachCount == attaches) continue;
      attaches = s.State().attachCount;
      SCOPED_TRACE(attaches);
      ExpectUnbroken(s, 0.6f);
    }
    at = to;
  }
  ASSERT_EQ(attaches, 3);
  ExpectUnbroken(s, 0.6f);
  const auto& pts = CordOf(s)->GetLineRenderer()->positions;
  for (const char* name : {"B", "C", "D"}) EXPECT_GE(PointsOnRim(pts, s.FindCircle(name)), 3) << name;
  EXPECT_FALSE(CordOf(s)->GetLineRenderer()->loop);
  // The pieces do not draw themselves as well.
  for (Geometry::Circle* c : s.GetPointer()->AllCircles)
    if (BezierRope* piece = BezierRopeOf(*c->Rope)) {
      EXPECT_TRUE(piece->InCord());
      EXPECT_FALSE(piece->GetLineRenderer()->Enabled());
    }
}

TEST(RopeCord, AWonLevelClosesTheCordRoundTheFirstCircle) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(LoadLevelFile(LevelFilePath(1), level, error)) << error;
  LevelSession s(level);
  s.RunFrames(kSettle);
  s.TapKey("S");  // the solution search wraps every peg and closes the rope
  s.RunFrames(2);
  ASSERT_TRUE(s.GetPointer()->GameWon);
  engine::LineRenderer* line = CordOf(s)->GetLineRenderer();
  EXPECT_TRUE(line->loop);
  const auto& pts = line->positions;
  ASSERT_GE(pts.size(), 3u);
  for (size_t i = 1; i < pts.size(); ++i) ASSERT_LE((pts[i] - pts[i - 1]).Length(), 0.6f) << i;
  EXPECT_LE((pts.back() - pts.front()).Length(), 0.6f);
  for (Geometry::Circle* c : s.GetPointer()->AllCircles) EXPECT_GE(PointsOnRim(pts, c), 2) << c->Owner()->Name();
}

}  // namespace
