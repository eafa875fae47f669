// What a level scene is made of, and what its controller brings in when it runs by itself.
#include <gtest/gtest.h>

#include "TempPath.h"

#include "BoardFixture.h"
#include "board/CirclesParent.h"
#include "board/Wall.h"
#include "board/WallsParent.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderBackend.h"
#include "engine/Renderers.h"
#include "flow/MultiSceneController.h"
#include "rope_view/CircleAura.h"
#include "rope_view/Indicator.h"

using namespace board_test;

// B carries each optional circle setting (radius, solid, a sibling), while A and C stay plain, so
// a value that lands on the wrong circle shows up in the checks by index.
TEST(LevelBuilder, BuildsCameraControllerCirclesAndWalls) {
  LevelData level = Level({FirstPeg("A", 0, 4), Peg("B", 1, -2, 0.75f), Peg("C", -2, 0)}, {Box("W", 1, 1, 2, 2)}, 6);
  level.cameraX = 0.5f;
  level.cameraY = -1;
  level.circles[1].solid = true;
  // B names a sibling that comes after it in the list, so the name can only become a pointer once
  // C exists as well; a builder that links while it creates would miss it.
  level.circles[1].siblings = {"C"};
  level.achievements = {"Ach"};
  LevelSession s(level);
  engine::Engine& e = s.Engine();

  auto* controller = e.FindObjectOfType<MultiSceneController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->IsNotLevel);
  ASSERT_NE(controller->SceneCamera, nullptr);
  EXPECT_EQ(controller->SceneCamera->orthographicSize, 6);
  // The level data gives only x and y; the depth of -10 is the builder's own.
  EXPECT_EQ(controller->SceneCamera->Owner()->Position(), (engine::Vec3{0.5f, -1, -10}));
  EXPECT_EQ(controller->LevelAchievements, std::vector<std::string>{"Ach"});

  ASSERT_TRUE(CirclesParent::Instance);
  auto circles = CirclesParent::Instance->Owner()->GetComponentsInChildren<Geometry::Circle>();
  // Asserted rather than expected, since the checks below index up to circles[2]. They also rely
  // on the children keeping the order of the level data.
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0]->Owner()->Name(), "A");
  EXPECT_EQ(circles[1]->Owner()->Name(), "B");
  EXPECT_TRUE(circles[0]->IsFirstCircle);
  EXPECT_TRUE(circles[1]->IsSolid);
  EXPECT_FLOAT_EQ(circles[1]->Radius(), 0.75f);
  ASSERT_EQ(circles[1]->Siblings.size(), 1u);
  EXPECT_EQ(circles[1]->Siblings[0], circles[2]);
  ASSERT_NE(circles[1]->OverlaySprite(), nullptr);
  EXPECT_EQ(circles[1]->OverlaySprite()->color.a, 0) << "the highlight starts hidden";
  EXPECT_NE(circles[1]->Owner()->GetComponentInChildren<CircleAura>(true), nullptr);
  ASSERT_NE(circles[1]->Rope, nullptr);
  EXPECT_EQ(circles[1]->Rope->GetScene(), circles[1]->GetScene());

  ASSERT_TRUE(WallsParent::Instance);
  EXPECT_EQ(WallsParent::Instance->Owner()->GetComponentsInChildren<Wall>().size(), 1u);
}

TEST(LevelBuilder, ALevelByItselfBringsInAnInitialisedPointer) {
  LevelSession s(Column());
  // Building the scene makes no pointer. The controller brings it in during the first frame, so
  // code that needs one has to run a frame first.
  EXPECT_EQ(s.GetPointer(), nullptr);
  s.RunFrame();
  Pointer* p = s.GetPointer();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsGameReady);
  EXPECT_EQ(p->GetScene(), s.FindCircle("A")->GetScene());
  EXPECT_EQ(p->AllCircles.size(), 2u);
  for (auto* c : p->AllCircles) EXPECT_TRUE(c->IsGameReady);
  ASSERT_NE(p->GetIndicator(), nullptr);
  // The indicator exists from the start, but its own object is switched off.
  EXPECT_FALSE(p->GetIndicator()->Owner()->ActiveSelf());
  // Only the level's own camera is left on.
  auto cams = s.Engine().ActiveCameras();
  ASSERT_EQ(cams.size(), 1u);
  EXPECT_EQ(cams[0], s.Engine().FindObjectOfType<MultiSceneController>()->SceneCamera);
}

TEST(LevelBuilder, TimeInTheLevelGrowsWithFrameTime) {
  LevelSession s(Column());
  s.RunFrames(30);
  // 30 frames of 1/60 s make 0.5 s; the tolerance covers the rounding of thirty float additions.
  EXPECT_NEAR(s.Engine().FindObjectOfType<MultiSceneController>()->TimeSpentInLevel, 30.f / 60.f, 1e-4f);
}

TEST(LevelBuilder, TheBoardIsDrawnOffscreen) {
  LevelSessionOptions options;
  // Screenshot returns false with the null backend, so this test needs one that really draws.
  options.backend = engine::EngineConfig::Backend::Offscreen;
  options.width = 270;
  options.height = 480;
  LevelSession s(Column({Box("W", 1.5f, -1, 4, -0.5f)}), options);
  // Walls fade in from transparent, so a shot of the first frames would not show the wall's full
  // colour.
  s.RunFrames(kSettle);
  std::string path = UniqueTempPath("board_shot.png");
  ASSERT_TRUE(s.Screenshot(path));
  // The first peg's centre shows its colour, the wall's middle the wall's, a corner the background.
  auto pixel = [&](engine::Vec2 world) {
    engine::Vec2 px = s.WorldToScreen(world);
    engine::Color c;
    // Screen y counts up from the bottom and image rows count down from the top: at height 480, y
    // = 100 is row 380. EXPECT is used because a lambda that returns a value cannot hold an
    // ASSERT.
    EXPECT_TRUE(engine::ReadPNGPixel(path, static_cast<int>(px.x), static_cast<int>(options.height - px.y), c));
    return c;
  };
  auto* peg = s.FindCircle("A")->GetComponent<engine::SpriteRenderer>();
  engine::Color a = pixel({0, 4});
  EXPECT_NEAR(a.r, peg->color.r, 0.05f);
  EXPECT_NEAR(a.g, peg->color.g, 0.05f);
  // The middle of the wall: (1.5 + 4) / 2 = 2.75 and (-1 - 0.5) / 2 = -0.75.
  engine::Color wall = pixel({2.75f, -0.75f});
  engine::Color corner = pixel({-4.4f, -7.9f});
  // Only the difference from the background counts, summed over blue and red, so the wall's exact
  // colour may change without breaking this.
  EXPECT_GT(std::fabs(wall.b - corner.b) + std::fabs(wall.r - corner.r), 0.1f);
}

TEST(LevelBuilder, NoScreenshotWithTheNullBackend) {
  LevelSession s(Column());
  EXPECT_FALSE(s.Screenshot(::testing::TempDir() + "never.png"));
}
