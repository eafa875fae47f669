// The mute button's music fade on the main camera's audio source.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "audio/AttachSoundEffect.h"
#include "audio/BgSoundController.h"
#include "audio/SoundFxController.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "flow/MainCamera.h"

using namespace flowtest;

namespace {
// Needs a session whose main camera exists; the source is looked up afresh on each call.
engine::AudioSource* Music() { return MainCamera::Instance()->GetComponent<engine::AudioSource>(); }
}  // namespace

TEST(Mute, FadesTheMusicOutThenMutesIt) {
  GameSession s(Options(FreshDataDir("mute"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  MusicMute::MuteUnmuteSound();
  EXPECT_TRUE(BaseSceneController::SoundMute);
  EXPECT_FLOAT_EQ(Music()->volume, 0.324f) << "the first step runs at once";
  EXPECT_FALSE(Music()->mute);
  s.RunFrames(6);
  EXPECT_LT(Music()->volume, 0.324f);
  EXPECT_GT(Music()->volume, 0.0f);
  // By now the 0.2 s fade is over. Its last step, one frame before the end, leaves 0.324 / 12 =
  // 0.027, which is why the volume is checked against 0.05 and not 0; the mute flag does the
  // silencing.
  s.RunSeconds(0.3f);
  EXPECT_TRUE(Music()->mute);
  // The volume keeps its last step instead of landing on 0.
  EXPECT_GT(Music()->volume, 0.0f);
  EXPECT_LT(Music()->volume, 0.05f);
  // Muting is reported with the value -1, unmuting with 1. The press counts once under the level
  // and once under the clip.
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Level_1", -1), 1);
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Clip_" + BgSoundController::CurrentClipName(), -1), 1);
  EXPECT_FALSE(BgSoundController::CurrentClipName().empty()) << "the music was playing";
}

TEST(Mute, ASecondPressWithinTheFadeStopsItAndStartsFromItsFixedVolume) {
  GameSession s(Options(FreshDataDir("mute_twice"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  MusicMute::MuteUnmuteSound();
  s.RunFrames(4);
  ASSERT_LT(Music()->volume, 0.324f);
  MusicMute::MuteUnmuteSound();
  EXPECT_FALSE(BaseSceneController::SoundMute) << "toggled back at once";
  EXPECT_FALSE(Music()->mute);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f) << "the unmute fade starts from 0, not from where the first stopped";
  // Longer than what was left of the first fade, so a fade that survived the second press would
  // have set the mute flag by now.
  s.RunSeconds(0.3f);
  EXPECT_FALSE(Music()->mute) << "the stopped fade never muted";
  EXPECT_GT(Music()->volume, 0.27f);
  EXPECT_LE(Music()->volume, 0.324f);
  EXPECT_EQ(HitCount("UI_Interarction", "Sound_Mute", "Level_1", 1), 1);
}

TEST(Mute, TheMusicPlaysAndItsFadeIsLinearOverAFifthOfASecond) {
  GameSession s(Options(FreshDataDir("mute_fade"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(Music()->IsPlaying()) << "the playlist started";
  EXPECT_EQ(BgSoundController::CurrentClipName().rfind("music_", 0), 0u);
  // Pressed between frames, the first step runs at once; each frame then steps 1/60 s.
  struct Step {
    int frames;
    float muting, unmuting;
  } steps[] = {{6, 0.162f, 0.162f}, {11, 0.027f, 0.297f}};
  // Muting has to come first: the second pass presses the same button and fades back in. Over 12
  // frames, 6 give 0.324 * 6 / 12 = 0.162 either way, and 11 give 0.027 going down or 0.297 going
  // up.
  for (bool mute : {true, false}) {
    MusicMute::MuteUnmuteSound();
    int ran = 0;
    for (const Step& st : steps) {
      // The frame counts in the table are totals since the press, so the second step runs 11 - 6 =
      // 5 more.
      s.RunFrames(st.frames - ran);
      ran = st.frames;
      EXPECT_NEAR(Music()->volume, mute ? st.muting : st.unmuting, 1e-3) << (mute ? "muting" : "unmuting") << " after "
                                                                           << st.frames << " frames";
    }
    s.RunFrames(2);
    EXPECT_EQ(Music()->mute, mute);
    // The state reports 0 while muted, although the source itself still holds the volume of its
    // last step.
    EXPECT_EQ(s.State().board.audio.musicVolume, mute ? 0.0f : Music()->volume);
    EXPECT_TRUE(Music()->IsPlaying()) << "muting silences the music without stopping it";
  }
}

TEST(Mute, NothingNewSoundsWhileMutedAndWhatSoundsPlaysOn) {
  GameSession s(Options(FreshDataDir("mute_effects"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  SoundFxController::HintButtonSfx();
  // Counted after the hint sound, so that one is included and must stay the last entry through
  // everything muted below.
  size_t before = engine::Audio::Played().size();
  MusicMute::MuteUnmuteSound();
  AttachSoundEffect::PlaySound();
  SoundFxController::ResetSfx();
  SoundFxController::MenuExitSfx();
  SoundFxController::HintButtonSfx();
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrames(30);
  EXPECT_EQ(engine::Audio::Played().size(), before) << "no attach, win or interface sound while muted";
  EXPECT_EQ(engine::Audio::Played().back().clip, "hint_1.ogg");
  EXPECT_GT(engine::Audio::Played().back().endFrame, s.Engine().FrameCount() - 30) << "the hint before mute rang on";
  EXPECT_TRUE(s.State().board.audio.muted);
  MusicMute::MuteUnmuteSound();
  AttachSoundEffect::PlaySound();
  // Exactly one more: sounds asked for while muted are dropped, not queued until the unmute.
  EXPECT_EQ(engine::Audio::Played().size(), before + 1);
}
