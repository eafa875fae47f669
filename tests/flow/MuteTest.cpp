// The mute button's music fade on the main camera's audio source.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "flow/MainCamera.h"

using namespace flowtest;

namespace {
engine::AudioSource* Music() { return MainCamera::Instance()->GetComponent<engine::AudioSource>(); }
}  // namespace

TEST(Mute, FadesTheMusicOutThenMutesIt) {
  GameSession s(Options(FreshDataDir("mute"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  BaseSceneController::MuteUnmuteSound();
  EXPECT_TRUE(BaseSceneController::SoundMute);
  EXPECT_FLOAT_EQ(Music()->volume, 0.324f) << "the first step runs at once";
  EXPECT_FALSE(Music()->mute);
  s.RunFrames(6);
  EXPECT_LT(Music()->volume, 0.324f);
  EXPECT_GT(Music()->volume, 0.0f);
  s.RunSeconds(0.3f);
  EXPECT_TRUE(Music()->mute);
  // The volume keeps its last step instead of landing on 0.
  EXPECT_GT(Music()->volume, 0.0f);
  EXPECT_LT(Music()->volume, 0.05f);
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Level_1", -1), 1);
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Clip_", -1), 1);
}

TEST(Mute, ASecondPressWithinTheFadeStopsItAndStartsFromItsFixedVolume) {
  GameSession s(Options(FreshDataDir("mute_twice"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  BaseSceneController::MuteUnmuteSound();
  s.RunFrames(4);
  ASSERT_LT(Music()->volume, 0.324f);
  BaseSceneController::MuteUnmuteSound();
  EXPECT_FALSE(BaseSceneController::SoundMute) << "toggled back at once";
  EXPECT_FALSE(Music()->mute);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f) << "the unmute fade starts from 0, not from where the first stopped";
  s.RunSeconds(0.3f);
  EXPECT_FALSE(Music()->mute) << "the stopped fade never muted";
  EXPECT_GT(Music()->volume, 0.27f);
  EXPECT_LE(Music()->volume, 0.324f);
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Level_1", 1), 1);
}
