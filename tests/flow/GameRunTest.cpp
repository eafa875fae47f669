// The level flags belong to one running game: each engine keeps its own, a new
// game starts with fresh ones, and a reset is one assignment.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "flow/BaseSceneController.h"
#include "flow/GameRun.h"

namespace {

using B = BaseSceneController;

engine::EngineConfig NullConfig() {
  engine::EngineConfig c;
  c.backend = engine::EngineConfig::Backend::Null;
  return c;
}

TEST(GameRun, TwoGamesInOneProcessShareNoFlags) {
  engine::Engine first(NullConfig());
  B::IsNoAdsOpen = true;
  B::IsFirstOpening = true;
  B::AnalyticsReady = true;
  B::StartScene() = "Main Menu";
  {
    engine::Engine second(NullConfig());
    // The second game starts clean, whatever the first has set.
    EXPECT_FALSE(B::IsNoAdsOpen);
    EXPECT_FALSE(B::IsFirstOpening);
    EXPECT_FALSE(B::AnalyticsReady);
    EXPECT_TRUE(B::StartScene().empty());
    B::IsHintTutorialActive = true;
    B::SoundMute = true;

    // Whichever game runs a frame is the one the static names read.
    first.RunFrame(1.0f / 60);
    EXPECT_TRUE(B::IsNoAdsOpen);
    EXPECT_TRUE(B::IsFirstOpening);
    EXPECT_TRUE(B::AnalyticsReady);
    EXPECT_EQ(B::StartScene(), "Main Menu");
    EXPECT_FALSE(B::IsHintTutorialActive);
    EXPECT_FALSE(B::SoundMute);

    second.RunFrame(1.0f / 60);
    EXPECT_FALSE(B::IsNoAdsOpen);
    EXPECT_TRUE(B::IsHintTutorialActive);
    EXPECT_TRUE(B::SoundMute);
  }
  first.RunFrame(1.0f / 60);
  EXPECT_TRUE(B::IsNoAdsOpen) << "the second game's end leaves the first game's flags alone";
  EXPECT_FALSE(B::IsHintTutorialActive);
}

TEST(GameRun, AResetIsOneAssignmentOfTheRun) {
  engine::Engine e(NullConfig());
  GameRun& run = GameRun::Current();
  B::IsGameWin = B::LevelLoading = B::IsAsyncOpen = B::IsNoHintsOpen = true;
  B::AnalyticsReady = true;
  B::LevelFinishedAlone() = [] {};
  EXPECT_TRUE(run.isGameWin && run.levelLoading && run.isAsyncOpen && run.isNoHintsOpen);

  B::ResetStaticState();
  EXPECT_FALSE(B::IsGameWin);
  EXPECT_FALSE(B::LevelLoading);
  EXPECT_FALSE(B::IsAsyncOpen);
  EXPECT_FALSE(B::IsNoHintsOpen);
  EXPECT_FALSE(B::AnalyticsReady);
  EXPECT_FALSE(B::LevelFinishedAlone());
  EXPECT_EQ(&GameRun::Current(), &run) << "the same run, assigned afresh";
}

}  // namespace
