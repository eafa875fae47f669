// Fitting the cameras and the background to screen shapes, the eased zooms and
// the blend of a second image.
#include <gtest/gtest.h>

#include <cmath>

#include "FlowFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/Renderers.h"
#include "flow/BackgroundScaler.h"
#include "flow/CameraScaler.h"
#include "flow/DualSceneRender.h"
#include "engine/EaseCurve.h"
#include "flow/MainCamera.h"

using namespace flowtest;

namespace {
// The board is authored in a view of half-height 5 at 16:9: x within +-2.8, y within +-5.
constexpr float kBoardHalfWidth = 2.8f;
constexpr float kBoardHalfHeight = 5.0f;

// orthographicSize is half the view's height, and times the aspect it gives half the width. At
// 1080x1920 that is 5 * 0.5625 = 2.8125, barely more than the 2.8 the board needs, so the 1e-4
// slack only absorbs rounding.
void ExpectBoardVisible(engine::Camera* cam, const std::string& what) {
  float half = cam->orthographicSize;
  EXPECT_GE(half + 1e-4f, kBoardHalfHeight) << what;
  EXPECT_GE(half * cam->Aspect() + 1e-4f, kBoardHalfWidth) << what;
}

engine::Vec3 BackgroundScale() {
  auto* bg = engine::Engine::Current()->FindObjectOfType<BackgroundScaler>();
  return bg ? bg->Owner()->LocalScale() : engine::Vec3{};
}

/// The background sprite reaches past every edge of the camera's view.
void ExpectBackgroundCoversView(engine::Camera* cam, const std::string& what) {
  auto* bg = engine::Engine::Current()->FindObjectOfType<BackgroundScaler>();
  // A failed ASSERT leaves only this helper, and the calling test runs on. It still has to come
  // before the lookups below, which dereference bg.
  ASSERT_NE(bg, nullptr);
  // Sprite size times local scale, halved, is the distance from the background's centre to its
  // edge, in the same units as the camera's half-height. The local scale is enough only while no
  // parent scales the object.
  engine::Vec2 size = bg->GetComponent<engine::SpriteRenderer>()->sprite.size;
  engine::Vec3 scale = bg->Owner()->LocalScale();
  EXPECT_GE(size.y * scale.y / 2, cam->orthographicSize) << what;
  EXPECT_GE(size.x * scale.x / 2, cam->orthographicSize * cam->Aspect()) << what;
}
}  // namespace

TEST(CameraFit, ScreensOfEveryShapeShowTheWholeBoard) {
  // With r = (h / w) / 1.7777778, a screen taller than 16:9 multiplies both columns by r:
  // 1080x2340 gives r = 1.21875, a half-height of 6.09 and a background of 1.52. A wider screen
  // keeps the half-height at 5 and divides the background by r instead: 1536x2048 gives r = 0.75
  // and 1.25 / 0.75 = 1.67.
  struct Case {
    int w, h;
    float half;     // fitted half-height of the main camera
    float bgScale;  // background factor, the 1.25 margin included
  } cases[] = {
      {1080, 1920, 5.0f, 1.25f},                                        // 16:9, as authored
      {1080, 2340, 5.0f * (2340.f / 1080.f) / 1.7777778f, 1.25f * (2340.f / 1080.f) / 1.7777778f},  // 19.5:9
      {1536, 2048, 5.0f, 1.25f / 0.75f},                                // 4:3 tablet, r = 0.75
      {1920, 1080, 5.0f, 1.25f / ((1080.f / 1920.f) / 1.7777778f)},    // landscape
      {540, 960, 5.0f, 1.25f},
  };
  for (const Case& c : cases) {
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    // Each shape gets its own session, gone at the end of the pass, and an emptied data folder, so
    // no case starts from the progress or the fit of the one before.
    GameSession s(Options(FreshDataDir("fit"), Levels(2), c.w, c.h));
    ASSERT_TRUE(ReachPlay(s)) << what;
    engine::Camera* cam = MainCamera::Instance();
    EXPECT_NEAR(cam->orthographicSize, c.half, 1e-3f) << what;
    EXPECT_NEAR(cam->GetComponent<CameraScaler>()->OriginalScale, c.half, 1e-3f) << what;
    EXPECT_NEAR(BackgroundScale().x, c.bgScale, 1e-3f) << what;
    ExpectBoardVisible(cam, what);
  }
}

TEST(CameraFit, TurningTheScreenRefitsAndKeepsTheBoardVisible) {
  GameSession s(Options(FreshDataDir("turn"), Levels(2), 1920, 1080));
  ASSERT_TRUE(ReachPlay(s));
  engine::Camera* cam = MainCamera::Instance();
  ExpectBoardVisible(cam, "landscape");
  // Tall and wide shapes alternate so that a fit built on the previous one, and not on the
  // authored 5, would show. 800x2400 needs 5 * 3 / 1.7777778 = 8.44, and the turn to 2400x800 must
  // come back to 5.
  struct Size {
    int w, h;
  } sizes[] = {{1080, 2340}, {1920, 1080}, {1080, 1920}, {800, 2400}, {2400, 800}};
  for (const Size& z : sizes) {
    s.SetScreenSize(z.w, z.h);
    s.RunFrames(2);
    std::string what = "turned to " + std::to_string(z.w) + "x" + std::to_string(z.h);
    ExpectBoardVisible(cam, what);
    // The expected value uses the scaler's own factor, so this checks only that the camera follows
    // it. The board check above is the independent one.
    EXPECT_NEAR(cam->orthographicSize, 5.0f * CameraScaler::ScalerVariable(), 1e-3f) << what;
  }
}

TEST(CameraFit, EaseCurvesEvaluateTheirKeys) {
  EaseCurve ease = EaseCurve::EaseInOut();
  // The default ease is the cubic 3x^2 - 2x^3, flat at both ends: 0.25 gives 0.1875 - 0.03125 =
  // 0.15625.
  for (float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(ease.Evaluate(x), 3 * x * x - 2 * x * x * x, 1e-5f) << x;
  // Outside the keys the curve holds its end values.
  EXPECT_FLOAT_EQ(ease.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(ease.Evaluate(2), 1);
  EXPECT_NEAR(EaseCurve::Linear().Evaluate(0.3f), 0.3f, 1e-5f);
  // A key above 1 overshoots, and nothing clamps it.
  EaseCurve overshoot({{0, 0, 0, 0}, {0.7f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(overshoot.Evaluate(0.7f), 1.2f, 1e-5f);
  // At 0.8 the curve is still on its way down from 1.2 to the last key's 1.
  EXPECT_GT(overshoot.Evaluate(0.8f), 1.0f);
  // A curve without keys yields 0.
  EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.5f), 0);
}

TEST(CameraFit, MenuZoomGoesOutTwoAndAHalfTimesAndBack) {
  GameSession s(Options(FreshDataDir("menu_zoom"), Levels(2), 1080, 1920));
  ASSERT_TRUE(ReachPlay(s));
  engine::Camera* cam = MainCamera::Instance();
  float original = cam->GetComponent<CameraScaler>()->OriginalScale;
  float fittedBackground = BackgroundScale().x;
  BaseSceneController::AdjustCamera(false);
  // Few enough frames to stop midway: strictly between 5 and 12.5 shows that the zoom is eased and
  // does not jump.
  s.RunFrames(6);
  EXPECT_GT(cam->orthographicSize, original);
  EXPECT_LT(cam->orthographicSize, original * 2.5f);
  // One more frame lets the background take up the camera's new size before its cover is measured.
  s.RunFrame();
  ExpectBackgroundCoversView(cam, "zooming out");
  s.RunSeconds(0.2f);
  // The zoom must land exactly on its target, not just near it, or repeated trips to the menu
  // could drift.
  EXPECT_FLOAT_EQ(cam->orthographicSize, original * 2.5f);
  s.RunFrame();
  ExpectBackgroundCoversView(cam, "zoomed out for the menu");
  BaseSceneController::AdjustCamera(true);
  s.RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, original);
  EXPECT_FLOAT_EQ(cam->GetComponent<CameraScaler>()->OriginalScale, original) << "zooms leave the fit alone";
  EXPECT_NEAR(BackgroundScale().x, fittedBackground, 1e-4f) << "the background is back at its fit";
}

TEST(CameraFit, MainCameraIsTheLevelControllersCamera) {
  GameSession s(Options(FreshDataDir("main_camera"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(MainCamera::Instance(), BaseSceneController::Instance->SceneCamera);
  EXPECT_EQ(MainCamera::Instance()->Owner()->Name(), "Main Camera");
  EXPECT_EQ(MainCamera::Instance()->GetScene()->BuildIndex(), 0);
}

// The second image among the screen's full-screen images (the vignette and the dimming are others).
engine::FullScreenImage* DualImage(GameSession& s) {
  // The owner's name tells the images apart. Null means that no such image was found, which the
  // test below reads as blending being off.
  for (auto* img : s.Engine().FindObjectsOfType<engine::FullScreenImage>())
    if (img->Owner()->Name() == "DualSceneImage") return img;
  return nullptr;
}

TEST(CameraFit, SecondImageBlendsOnlyBetweenInitAndStop) {
  GameSession s(Options(FreshDataDir("dual"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  auto* dual = MainCamera::Instance()->Owner()->AddComponent<DualSceneRender>();
  // Set before Init on purpose: a Duality value alone must not bring up the image.
  dual->Duality = 0.4f;
  s.RunFrame();
  EXPECT_FALSE(dual->IsBlending());
  EXPECT_EQ(DualImage(s), nullptr) << "off until Init";
  dual->Init();
  s.RunFrame();
  auto* image = DualImage(s);
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->tint.a, 0.4f);
  dual->Duality = 0.9f;
  s.RunFrame();
  // The same image object is read again, so a change of Duality has to reach the existing image's
  // alpha within a frame.
  EXPECT_FLOAT_EQ(image->tint.a, 0.9f);
  dual->Stop();
  s.RunFrame();
  // From here the image counts as gone, so the pointer taken earlier is not read again.
  EXPECT_EQ(DualImage(s), nullptr);
  EXPECT_EQ(DualSceneRender::Instance.get(), dual);
}
