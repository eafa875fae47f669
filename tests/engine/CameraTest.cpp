/*
 * Checks an orthographic camera's conversions between screen pixels and world points against
 * values worked out by hand. The fixture places one camera, and the tests change the screen size,
 * view size or position before converting, so results must follow the current values. Other tests
 * cover round trips, the static forms, a second engine alive at the same time and the order of
 * active cameras.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

struct ScreenCase {
  int w, h;
};
const ScreenCase kScreens[] = {{540, 960}, {1080, 1920}, {1536, 2048}, {1920, 1080}, {1, 1}};

struct Cameras : EngineTest {
  Camera* cam = nullptr;
  void SetUp() override {
    auto* o = engine.CreateObject("Main Camera");
    o->SetPosition({1.5f, -2, -10});
    cam = o->AddComponent<Camera>();
    // This is half the view's height: with the camera at y -2 the view runs from -7 to 3.
    cam->orthographicSize = 5;
  }
};

}  // namespace

// Pixel (0, 0) is the bottom left. On 540x960 the aspect is 0.5625 and the half-width 2.8125, so
// the view runs from x -1.3125 to 4.3125.
TEST_F(Cameras, CornersAndCentreOfTheView) {
  for (auto s : kScreens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine.SetScreenSize(s.w, s.h);
    float aspect = static_cast<float>(s.w) / s.h;
    EXPECT_FLOAT_EQ(cam->Aspect(), aspect);
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 5 * aspect);
    Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0});
    ExpectNear(bottomLeft, {1.5f - 5 * aspect, -7, 0});
    Vec3 topRight = cam->ScreenToWorldPoint({static_cast<float>(s.w), static_cast<float>(s.h)});
    ExpectNear(topRight, {1.5f + 5 * aspect, 3, 0});
    Vec3 centre = cam->ScreenToWorldPoint({s.w / 2.0f, s.h / 2.0f});
    ExpectNear(centre, {1.5f, -2, 0});
    Vec2 px = cam->WorldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(px.x, s.w / 2.0f, 1e-3f);
    EXPECT_NEAR(px.y, s.h / 2.0f, 1e-3f);
  }
}

TEST_F(Cameras, ScreenWorldRoundTrips) {
  for (auto s : kScreens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine.SetScreenSize(s.w, s.h);
    float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    // The last point lies off the screen, so the conversions must not clamp.
    for (Vec2 p : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w * 0.25f, h * 0.8f}, Vec2{w * 1.5f, -h}}) {
      Vec2 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
      // Rounding error grows with the pixel count, so the tolerance does too: 1.92 pixels at
      // 1080x1920, 0.001 at 1x1.
      float tol = 1e-3f * std::max(w, h);
      EXPECT_NEAR(back.x, p.x, tol);
      EXPECT_NEAR(back.y, p.y, tol);
    }
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3, 4, 0}, Vec3{-10, 20, 0}}) {
      Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
      ExpectNear(back, world, 1e-3f);
    }
  }
}

TEST_F(Cameras, OneWorldUnitIsScreenHeightOverTheViewHeight) {
  engine.SetScreenSize(540, 960);
  for (float size : {5.0f, 2.5f, 12.0f}) {
    cam->orthographicSize = size;
    Vec2 a = cam->WorldToScreenPoint({0, 0, 0});
    Vec2 b = cam->WorldToScreenPoint({1, 1, 0});
    // The height sets the scale across as well, so units stay square: 96 pixels at size 5, 192 at
    // 2.5 and 40 at 12.
    EXPECT_NEAR(b.x - a.x, 960 / (2 * size), 1e-3f);
    EXPECT_NEAR(b.y - a.y, 960 / (2 * size), 1e-3f);
  }
}

TEST_F(Cameras, FollowsItsObjectAndTheStaticFormsAgree) {
  engine.SetScreenSize(1080, 1920);
  cam->Owner()->SetPosition({-4, 7, -10});
  ExpectNear(cam->ScreenToWorldPoint({540, 960}), {-4, 7, 0});
  Vec3 viaStatic = Camera::ScreenToWorld({100, 200}, {1080, 1920}, {-4, 7, -10}, 5);
  ExpectNear(cam->ScreenToWorldPoint({100, 200}), viaStatic);
  Vec2 s = Camera::WorldToScreen(viaStatic, {1080, 1920}, {-4, 7, -10}, 5);
  EXPECT_NEAR(s.x, 100, 1e-2f);
  EXPECT_NEAR(s.y, 200, 1e-2f);
}

TEST_F(Cameras, UsesTheScreenOfItsOwnEngine) {
  engine.SetScreenSize(540, 960);
  EngineConfig wide;
  wide.width = 1920;
  wide.height = 1080;
  Engine other(wide);  // now the current engine
  // Taken from the 1920x1080 screen of `other`, the aspect would be about 1.78.
  EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
  ExpectNear(cam->ScreenToWorldPoint({540, 960}), {1.5f + 5 * 540.0f / 960.0f, 3, 0});
}

TEST_F(Cameras, ActiveCamerasComeInDepthOrder) {
  auto* second = engine.CreateObject("Second")->AddComponent<Camera>();
  auto* third = engine.CreateObject("Third")->AddComponent<Camera>();
  second->depth = 5;
  third->depth = -1;
  // Lowest depth comes first, with the untouched depth of `cam` between -1 and 5; creation order
  // would give cam, second, third.
  EXPECT_EQ(engine.ActiveCameras(), (std::vector<Camera*>{third, cam, second}));
  third->Owner()->SetActive(false);
  EXPECT_EQ(engine.ActiveCameras(), (std::vector<Camera*>{cam, second}));
}
