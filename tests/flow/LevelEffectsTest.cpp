// The level controller's screen effects in the whole game: the frame-rate
// measurement that decides about bloom, dimming fades, and the win's sparkles
// and vignette pulse.
#include "FlowFixture.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"

namespace {
using namespace flowtest;
using B = BaseSceneController;

// The cases pin how a frame time becomes a whole number: 0.034 s is 29.4 frames per second and
// counts as 29. Zero and negative times give 0, neither a division by zero nor a negative rate.
TEST(FrameRate, FramesPerSecondAndTheAverage) {
  struct Case {
    float dt;
    int fps;
  } cases[] = {{1.0f / 60, 60}, {1.0f / 30, 30}, {1.0f / 20, 20}, {0.034f, 29}, {0, 0}, {-0.1f, 0}};
  for (const Case& c : cases) EXPECT_EQ(FrameRateProbe::FramesPerSecond(c.dt), c.fps) << c.dt;
  EXPECT_FLOAT_EQ(FrameRateProbe::AverageFps({}), 0) << "no samples, no division by zero";
  // The average keeps its fraction though the samples are whole: 89 / 3 is about 29.67.
  EXPECT_FLOAT_EQ(FrameRateProbe::AverageFps({30, 30, 29}), 89.0f / 3);
}

TEST(FrameRate, AFirstOpeningDecidesBloomOnceFromItsFrameRate) {
  struct Case {
    float dt;
    int shouldSleek;
  } cases[] = {{1.0f / 60, 1}, {1.0f / 30, 1}, {1.0f / 20, 0}};
  for (const Case& c : cases) {
    std::string dir = FreshDataDir("framerate");
    {
      GameSessionOptions o = Options(dir, Levels(2));
      o.frameTime = c.dt;
      GameSession s(o);
      ASSERT_TRUE(s.Ok()) << s.Error();
      // The two runs bracket the decision, which has to fall between 2.5 s and 3.5 s. The key
      // reads 1 while undecided, so only the 20 fps case shows a change, to 0; 30 fps still earns
      // bloom.
      s.RunSeconds(2.5f);
      EXPECT_EQ(GamePrefs::GetInt(Prefs::ShouldSleek), 1) << "undecided while it samples";
      s.RunSeconds(1);
      EXPECT_EQ(s.State().Key("ShouldSleek"), c.shouldSleek) << c.dt;
      EXPECT_EQ(MainCamera::Instance()->bloom, c.shouldSleek == 1) << c.dt;
      auto doc = nlohmann::json::parse(s.StateJson());
      EXPECT_EQ(doc["effects"]["ShouldSleek"], c.shouldSleek);
      EXPECT_EQ(doc["effects"]["bloom"], c.shouldSleek == 1);
    }
    // The decision is in the save database: the next start keeps it, at any frame rate.
    GameSession again(Options(dir, Levels(2)));
    // This session is not given c.dt, and two frames are too few for a new measurement, so bloom
    // has to come from the stored key.
    again.RunFrames(2);
    EXPECT_EQ(MainCamera::Instance()->bloom, c.shouldSleek == 1) << c.dt;
  }
}

TEST(Dimming, FadesStartFromWhatIsOnScreenAndANewOneReplacesTheRunningOne) {
  GameSession s(Options(FreshDataDir("dim"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_FLOAT_EQ(ScreenEffects::DimAlpha(), 0);
  ScreenEffects::ActivateBlur(130);
  s.RunSeconds(0.5f);
  EXPECT_NEAR(ScreenEffects::DimAlpha(), 130 / 255.0f, 1e-4f);

  // Undimming starts from 130/255, not from 140/255.
  ScreenEffects::DeActivateBlur();
  s.RunFrames(1);
  // A fade that first jumped to 140/255 would have to lose more than 10/255 in one frame to pass
  // here; the lower bound allows a single step of up to 20/255.
  EXPECT_LT(ScreenEffects::DimAlpha(), 130 / 255.0f);
  EXPECT_GT(ScreenEffects::DimAlpha(), 110 / 255.0f);
  s.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(ScreenEffects::DimAlpha(), 0);
  EXPECT_FALSE(B::Instance->Effects().TransparentSpriteForBlur->ActiveSelf());

  // A panel closed within 0.3 s: the undimming takes over from where the dimming got to and ends off.
  ScreenEffects::ActivateBlur(140);
  s.RunFrames(6);
  float partway = ScreenEffects::DimAlpha();
  EXPECT_GT(partway, 0.05f);
  EXPECT_LT(partway, 0.4f);
  ScreenEffects::DeActivateBlur();
  s.RunFrames(1);
  EXPECT_LE(ScreenEffects::DimAlpha(), partway);
  // Half a second outlasts both fades. Were the dimming still running, it would finish at 140/255
  // with the sprite switched on.
  s.RunSeconds(0.5f);
  EXPECT_FALSE(B::Instance->Effects().TransparentSpriteForBlur->ActiveSelf()) << "the dimming fade no longer ends on top";
}

TEST(WinEffects, LevelOneGetsSparklesAndTheVignettePulseOtherLevelsSparklesOnly) {
  GameSession s(Options(FreshDataDir("win"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  engine::Camera* cam = MainCamera::Instance();
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrames(2);
  EXPECT_NE(B::CurrentSparkles, nullptr);
  EXPECT_GT(cam->vignetteColor.a, 0.4f) << "the pulse starts at the win colour";
  auto doc = nlohmann::json::parse(s.StateJson());
  EXPECT_GT(doc["effects"]["vignetteAlpha"].get<float>(), 0.4f);
  bool sparkling = false;
  for (auto& e : doc["effects"]["particles"])
    if (e["emitter"] == "Sparkles(Clone)" && e["count"].get<int>() > 10) sparkling = true;
  EXPECT_TRUE(sparkling);
  // The duration comes from the scene's own effects, so a retimed pulse keeps the test valid; with
  // the two frames already run this ends just past it.
  s.RunSeconds(B::Instance->Effects().GameWinVignetteAnimationDuration);
  EXPECT_FLOAT_EQ(cam->vignetteColor.a, 0) << "back to the colour from before";

  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrames(2);
  EXPECT_NE(B::CurrentSparkles, nullptr);
  EXPECT_FLOAT_EQ(cam->vignetteColor.a, 0) << "no pulse after level 2";
  // With the two frames before it this passes the 7 s lifetime, after which the static pointer
  // must read null rather than point to a destroyed object.
  s.RunSeconds(7.2f);
  EXPECT_EQ(B::CurrentSparkles, nullptr) << "sparkles live 7 s";
}

}  // namespace
