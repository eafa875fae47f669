// The rope-cut effects on a real board: the spray at the crossing point while
// the drag crosses the rope, the falling piece pushed against the drag and
// gone after 1.5 s; one controller at a time; the followers.
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "engine/DestroyAfter.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierRope.h"
#include "rope_view/FXController.h"
#include "rope_view/Follower.h"

namespace {
using namespace board_test;

std::vector<BezierRope*> CutPieces(LevelSession& s) {
  std::vector<BezierRope*> out;
  for (auto* r : s.Engine().FindObjectsOfType<BezierRope>())
    if (r->Owner()->Name() == "RopeCutPiece") out.push_back(r);
  return out;
}

TEST(RopeCut, PushIsAgainstTheDragWithEachAxisClampedToOneToTwo) {
  struct Case {
    engine::Vec2 delta, push;
  } cases[] = {
      // pointerDelta is previous end minus touch: (-5, 0.2) is a drag to the right and a little down.
      {{-5, 0.2f}, {-800, 400}},
      {{1.5f, 3}, {600, 800}},
      {{-0.1f, -0.3f}, {-400, -400}},
      {{0, 1}, {0, 400}},
  };
  for (const Case& c : cases) {
    engine::Vec2 p = FXController::CutPush(c.delta);
    EXPECT_FLOAT_EQ(p.x, c.push.x) << c.delta.x << ", " << c.delta.y;
    EXPECT_FLOAT_EQ(p.y, c.push.y) << c.delta.x << ", " << c.delta.y;
  }
}

TEST(RopeCut, CrossingTheRopeSpraysOnceThenAPieceFallsAndGoes) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  ASSERT_NE(FXController::Instance, nullptr);
  engine::ParticleSystem* spray = FXController::Particles();
  ASSERT_NE(spray, nullptr);
  EXPECT_FALSE(spray->IsPlaying());
  WrapB(s);
  EXPECT_EQ(spray->ParticleCount(), 0) << "a clean wrap crosses nothing";

  // Pull the end across A's piece (x = 1): it is clamped there and the drag crosses the rope.
  DragRopeAndHold(s, {{-3, -4}, {-3, 2}, {3, 2}});
  ASSERT_TRUE(s.GetPointer()->IsIntersecting());
  EXPECT_TRUE(spray->IsPlaying());
  EXPECT_GT(spray->ParticleCount(), 0);
  engine::Vec3 at = spray->Owner()->Position();
  EXPECT_NEAR(at.x, s.State().ropeEndX, 1e-3f) << "the spray sits on the crossing point";
  EXPECT_NEAR(at.y, s.State().ropeEndY, 1e-3f);

  std::vector<BezierRope*> pieces = CutPieces(s);
  ASSERT_EQ(pieces.size(), 1u) << "one piece per cut, however long the crossing";
  BezierRope* piece = pieces.front();
  EXPECT_TRUE(piece->IsActive);
  EXPECT_EQ(piece->ControlPoints[0]->Body()->Type(), engine::BodyType::Dynamic);
  EXPECT_EQ(piece->ControlPoints[1]->Body()->Type(), engine::BodyType::Dynamic);

  // Holding on keeps the crossing; the spray is only moved, and the piece falls,
  // its clamped end flung back against the rightward drag.
  float y0 = piece->ControlPoints[0]->Position().y;
  float x1 = piece->ControlPoints[1]->Position().x;
  s.RunFrames(30);
  EXPECT_EQ(CutPieces(s).size(), 1u);
  EXPECT_LT(piece->ControlPoints[0]->Position().y, y0 - 0.5f) << "the piece falls";
  EXPECT_LT(piece->ControlPoints[1]->Position().x, x1 - 0.5f) << "pushed to the left";

  // Letting go ends the crossing: the spray stops emitting and its sparks die out.
  s.Touch(LevelSession::Phase::Up, RopeEndOf(s));
  s.RunFrames(2);
  EXPECT_FALSE(spray->IsPlaying());
  s.RunFrames(60);
  EXPECT_EQ(spray->ParticleCount(), 0);
  EXPECT_TRUE(CutPieces(s).empty()) << "the piece is destroyed 1.5 s after the cut";
}

TEST(RopeCut, ASecondControllerRemovesItselfAndTheFirstKeepsWorking) {
  LevelSession s(Column());
  FXController* first = FXController::Instance.get();
  ASSERT_NE(first, nullptr);
  s.Engine().CreateObject("Another")->AddComponent<FXController>();
  s.RunFrame();
  EXPECT_EQ(FXController::Instance.get(), first);
  EXPECT_EQ(s.Engine().FindObjectsOfType<FXController>().size(), 1u);
  FXController::Intersect({1, 2});
  EXPECT_TRUE(FXController::Intersecting());
  FXController::Disintersect();
  EXPECT_FALSE(FXController::Intersecting());
}

TEST(Followers, FollowerTracksItsTargetAndTransparentFollowerItsParentsColour) {
  engine::Engine e;
  engine::SceneObject* target = e.CreateObject("Target");
  auto* f = e.CreateObject("Follower")->AddComponent<Follower>();
  f->Target = target;
  target->SetPosition({2, -1, 0});
  e.RunFrame(1.0f / 60);
  EXPECT_EQ(f->Owner()->Position(), engine::Vec3(2, -1, 0));

  engine::SceneObject* parent = e.CreateObject("Panel");
  auto* parentImage = parent->AddComponent<engine::SpriteRenderer>();
  engine::SceneObject* child = e.CreateObject("Glow");
  child->SetParent(parent, false);
  auto* childImage = child->AddComponent<engine::SpriteRenderer>();
  child->AddComponent<TransparentFollower>();
  EXPECT_FALSE(childImage->Enabled()) << "hidden for its first moment";
  parentImage->color = {0.2f, 0.4f, 0.6f, 0.3f};
  for (int i = 0; i < 4; ++i) e.RunFrame(1.0f / 60);
  EXPECT_TRUE(childImage->Enabled());
  EXPECT_EQ(childImage->color, parentImage->color);

  // The same for an interface image under an interface image.
  engine::SceneObject* panel = e.CreateObject("UiPanel");
  panel->AddComponent<engine::RectTransform>();
  auto* panelImage = panel->AddComponent<engine::UIImage>();
  engine::SceneObject* glow = e.CreateObject("UiGlow");
  glow->SetParent(panel, false);
  glow->AddComponent<engine::RectTransform>();
  auto* glowImage = glow->AddComponent<engine::UIImage>();
  glow->AddComponent<TransparentFollower>();
  EXPECT_FALSE(glowImage->Enabled());
  panelImage->color = {1, 1, 1, 0.25f};
  for (int i = 0; i < 4; ++i) e.RunFrame(1.0f / 60);
  EXPECT_TRUE(glowImage->Enabled());
  EXPECT_EQ(glowImage->color, panelImage->color);
}

}  // namespace
