// The physics rope's chain: creation near and far, growing one part per step
// after a jump of the end, shrinking when pulled back, inserting into long
// gaps (with the end on the last part, and with parts that an insert cannot
// bring closer), and a drawing with no repeated points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Renderers.h"
#include "rope_view/PhysicsRope.h"

namespace {
using engine::Vec2;

constexpr float kStep = 0.02f;  // one physics step per frame

struct Chain : ::testing::Test {
  engine::Engine engine{};
  PhysicsRope* rope = nullptr;
  void SetUp() override {
    engine.Physics().SetGravity({0, 0});  // the chain's geometry alone, no sag
    engine::SceneObject* o = engine.CreateObject("PhysicsRope");
    o->AddComponent<engine::LineRenderer>();
    rope = o->AddComponent<PhysicsRope>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
  }
  int Entries() const { return static_cast<int>(rope->Parts().size()); }
  // Places part i directly (as the physics would have put it).
  void Put(size_t i, Vec2 p) { rope->Parts()[i]->SetPosition({p.x, p.y, 0}); }
  bool AllFinite() const {
    for (auto& part : rope->Parts()) {
      engine::Vec3 p = part->Position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
  }
};

TEST_F(Chain, AnEndNearTheStartLeavesTheStartAnchorAloneAndDrawsBothAnchors) {
  rope->SetRopeStart({0, 0});
  rope->SetRopeEnd({3, 0});
  EXPECT_FALSE(rope->Active()) << "writes before CreateRope only store the points";
  rope->CreateRope();
  Steps(3);
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(rope->Parts()[0]->Name(), "PhysicsRopeStart");
  EXPECT_EQ(rope->EndAnchorConnection(), nullptr) << "the end spring waits for a part";
  ASSERT_EQ(rope->DrawnPoints().size(), 2u);
  EXPECT_EQ(rope->DrawnPoints()[0], Vec2(0, 0));
  EXPECT_EQ(rope->DrawnPoints()[1], Vec2(3, 0));
}

TEST_F(Chain, AJumpOfTheEndGrowsOnePartPerStepAndPullingBackShrinksOnePerStep) {
  rope->SetRopeStart({0, 0});
  rope->CreateRope();
  rope->SetRopeEnd({10, 0});
  EXPECT_EQ(Entries(), 2) << "one part at once, on the write";
  EXPECT_EQ(rope->Parts()[1]->Name(), "RopePart_1");
  EXPECT_EQ(rope->EndAnchorConnection(), rope->Parts()[1].get());
  rope->AdjustChain();
  EXPECT_EQ(Entries(), 3) << "then one per adjustment (each physics step)";
  Steps(10);
  int grown = Entries();
  EXPECT_GE(grown, 4) << "the physics steps keep adjusting";
  EXPECT_LE(grown, 6);
  EXPECT_EQ(rope->EndAnchorConnection(), rope->Parts().back().get());
  EXPECT_TRUE(AllFinite());

  // Back near the start: while 2 x entries exceeds the span by more than 3,
  // each adjustment takes the last part away (after any it added).
  rope->SetRopeEnd({1, 0});
  for (int i = 0; i < 60; ++i) {
    int before = Entries();
    Steps(1);
    EXPECT_LE(Entries(), before + 1);
    EXPECT_TRUE(AllFinite());
  }
  EXPECT_EQ(Entries(), 2) << "span 1 - 2 x 2 = -3 is not below -3";
  EXPECT_EQ(rope->EndAnchorConnection(), rope->Parts().back().get());
}

TEST_F(Chain, ALongGapGetsAPartEvenWithTheEndSittingOnTheLastPart) {
  rope->SetRopeStart({0, 0});
  rope->CreateRope();
  rope->SetRopeEnd({4.5f, 0});
  rope->SetRopeEnd({8.6f, 0});
  ASSERT_EQ(Entries(), 3);
  Put(1, {2, 0});
  Put(2, {8, 0});
  rope->SetRopeEnd({8, 0});  // the end on the last part: no direction from it towards the end
  ASSERT_GE(Entries(), 4);
  EXPECT_TRUE(AllFinite()) << "no body at NaN";
  EXPECT_NEAR(rope->Parts()[2]->Position().x, 4, 1e-4f) << "leans from part 1 towards the next part";
  EXPECT_EQ(rope->Parts()[2]->Name(), "RopePart_3_inserted");
}

TEST_F(Chain, InsertingEndsEvenWhenAnInsertCannotCloseTheGap) {
  rope->SetRopeStart({0, 0});
  rope->CreateRope();
  for (float x : {4.5f, 9.f, 13.5f, 18.f}) rope->SetRopeEnd({x, 0});
  ASSERT_EQ(Entries(), 5);
  for (size_t i = 1; i < 5; ++i) Put(i, {10.f * i, 0});
  // With the end far behind, each inserted part lands away from its neighbour:
  // looking at the new pair again would insert forever.
  rope->SetRopeEnd({-50, 0});
  EXPECT_LE(Entries(), 5 + 3 + 1) << "at most one part per gap looked at, and one appended";
  EXPECT_TRUE(AllFinite());
}

TEST_F(Chain, TheDrawingSmoothsBendsAndNeverRepeatsAPoint) {
  EXPECT_TRUE(PhysicsRope::IsLine({0, 0}, {1, 0}, {2, 0.05f}));
  EXPECT_TRUE(PhysicsRope::IsLine({0, 0}, {1, 0}, {0, 0.01f})) << "doubling back counts as straight";
  EXPECT_FALSE(PhysicsRope::IsLine({0, 0}, {1, 0}, {1, 1}));
  EXPECT_TRUE(PhysicsRope::IsLine({1, 1}, {1, 1}, {2, 0})) << "a repeated point bends nothing";

  rope->SetRopeStart({0, 0});
  rope->CreateRope();
  for (float x : {4.5f, 9.f, 13.5f, 18.f, 22.5f}) rope->SetRopeEnd({x, 0});
  ASSERT_EQ(Entries(), 6);
  Vec2 zigzag[] = {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}, {10, 2}};
  for (size_t i = 0; i < 6; ++i) Put(i, zigzag[i]);
  rope->BezierifyRope();
  const auto& pts = rope->DrawnPoints();
  EXPECT_GT(pts.size(), 10u) << "a bent stretch is drawn as a curve";
  for (size_t i = 1; i < pts.size(); ++i)
    EXPECT_GT((pts[i] - pts[i - 1]).Length(), PhysicsRope::kSamePoint) << "segment " << i << " has no length";
  EXPECT_EQ(pts.front(), Vec2(0, 0));

  rope->DestroyRope();
  Steps(1);
  EXPECT_FALSE(rope->Active());
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(rope->Owner()->ChildCount(), 0);
}

}  // namespace
