// The game's sounds: attach sources taking turns, effects on sources of their
// own, the playlist, and mute, with the null audio backend.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TempPath.h"
#include "WavFile.h"
#include "app/Paths.h"
#include "audio/AttachSoundEffect.h"
#include "audio/BgSoundController.h"
#include "audio/GameSounds.h"
#include "audio/SoundFxController.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "flow/BaseSceneController.h"

namespace {

// A fixed step, which lets the tests turn clip lengths in seconds into exact frame counts.
constexpr float kFrame = 1.0f / 60.0f;

engine::ClipHandle Shipped(const std::string& name) { return engine::Audio::LoadClip(AssetsDir() + "/sounds/" + name); }

// Rounds up, since a clip that ends partway through a frame lasts until the next one: 0.51 s is
// 30.6 frames and gives 31. The small subtraction keeps a rounding error from adding a frame to an
// exact length, so 30.0000001 gives 30 and not 31.
long long FramesOf(const engine::ClipHandle& clip) { return static_cast<long long>(std::ceil(clip->length * 60 - 1e-6)); }

// Source names in the order the sounds were started, with a repeat for each further sound on the
// same source.
std::vector<std::string> Sources() {
  std::vector<std::string> out;
  for (const auto& p : engine::Audio::Played()) out.push_back(p.source);
  return out;
}

struct SoundTest : ::testing::Test {
  engine::Engine engine;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  /// An attach-sound object with `count` child sources named S0, S1, ...
  void MakeAttach(int count) {
    engine::SceneObject* root = engine.CreateObject("Attach");
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* child = engine.CreateObject("S" + std::to_string(i));
      child->SetParent(root, false);
      child->AddComponent<engine::AudioSource>()->clip = Shipped("attach_1.ogg");
      if (i == 1) child->SetActive(false);  // switched off in the scene, still in turn
    }
    root->AddComponent<AttachSoundEffect>();
  }
  // Fills only the win and hint lists; the silent-effects test relies on the others being empty.
  // The volume of 0.7 is there to be found again in the played records. The component belongs to
  // its object in the engine, so the caller must not delete it.
  SoundFxController* MakeFx() {
    auto* fx = engine.CreateObject("SoundFx")->AddComponent<SoundFxController>();
    fx->WinClips = {Shipped("win_1.ogg"), Shipped("win_2.ogg")};
    fx->HintButtonClips = {Shipped("hint_1.ogg")};
    fx->Volume = 0.7f;
    return fx;
  }
  // Clears the static flags before each test, so that a SoundMute set by one test cannot silence
  // the next.
  void SetUp() override { BaseSceneController::ResetStaticState(); }
};

}  // namespace

TEST_F(SoundTest, AttachSourcesTakeTurns) {
  MakeAttach(3);
  Frames(1);
  // Five sounds on three sources go round once and then reach S0 and S1 again, which leaves the
  // index at 5 mod 3 = 2. S1 is inactive but still gets its turn.
  for (int i = 0; i < 5; ++i) {
    AttachSoundEffect::PlaySound();
    Frames(1);
  }
  EXPECT_EQ(Sources(), (std::vector<std::string>{"S0", "S1", "S2", "S0", "S1"}));
  EXPECT_EQ(AttachSoundEffect::instance->Index(), 2);
}

TEST_F(SoundTest, AttachWithNoSourcesOrNoInstanceIsSilent) {
  AttachSoundEffect::PlaySound();  // no instance at all
  // With no child sources there is no turn to take, and wrapping an index by a count of 0 would be
  // a division by zero. Repeated calls must stay silent too.
  MakeAttach(0);
  Frames(1);
  for (int i = 0; i < 3; ++i) AttachSoundEffect::PlaySound();
  Frames(1);
  EXPECT_TRUE(engine::Audio::Played().empty());
}

TEST_F(SoundTest, EachEffectHasItsOwnSourceUntilItsClipEnds) {
  SoundFxController* fx = MakeFx();
  Frames(1);
  SoundFxController::HintButtonSfx();
  // Asked for twice within one frame, the effect gets two sources, so the second sound does not
  // cut off the first.
  SoundFxController::HintButtonSfx();
  EXPECT_EQ(fx->Owner()->GetComponents<engine::AudioSource>().size(), 2u);
  // Both clips start at the current frame. For a 24-frame clip started at frame 1 the end is 25:
  // the next line runs 23 frames, to frame 24, where both sources must still exist, and one more
  // frame must remove them.
  long long end = engine.FrameCount() + FramesOf(Shipped("hint_1.ogg"));
  Frames(static_cast<int>(end - engine.FrameCount()) - 1);
  EXPECT_EQ(fx->Owner()->GetComponents<engine::AudioSource>().size(), 2u) << "still sounding";
  Frames(1);
  EXPECT_TRUE(fx->Owner()->GetComponents<engine::AudioSource>().empty()) << "destroyed when the clip ended";
  // The records outlast the sources that played them, so they can be read after both are
  // destroyed.
  auto played = engine::Audio::Played();
  ASSERT_EQ(played.size(), 2u);
  for (const auto& p : played) {
    EXPECT_EQ(p.clip, "hint_1.ogg");
    EXPECT_EQ(p.endFrame, end);
    EXPECT_FLOAT_EQ(p.volume, 0.7f);
  }
}

TEST_F(SoundTest, EffectsWithEmptyListsOrNoControllerAreSilent) {
  SoundFxController::WinSfx();  // no controller
  SoundFxController* fx = MakeFx();
  Frames(1);
  SoundFxController::ResetSfx();
  SoundFxController::MenuExitSfx();
  // MakeFx filled this list, so it is emptied to try the same effect with a controller but no
  // clips. The earlier call had clips nowhere because there was no controller.
  fx->WinClips.clear();
  SoundFxController::WinSfx();
  Frames(1);
  EXPECT_TRUE(engine::Audio::Played().empty());
  EXPECT_TRUE(fx->Owner()->GetComponents<engine::AudioSource>().empty());
}

TEST_F(SoundTest, WithoutALevelControllerTheMuteFlagIsNotRead) {
  MakeAttach(1);
  MakeFx();
  Frames(1);
  // Set with no scene controller in the engine, so both sounds, one from the attach source and one
  // effect, are still expected.
  BaseSceneController::SoundMute = true;
  AttachSoundEffect::PlaySound();
  SoundFxController::WinSfx();
  Frames(1);
  EXPECT_EQ(engine::Audio::Played().size(), 2u);
}

// Builds its own engines instead of using the fixture, because the seed has to be in the config
// when an engine is made.
TEST(SoundPicks, RandomPicksRepeatWithTheSeedAndReachEveryClip) {
  auto picks = [](std::uint64_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    engine::Engine e(config);
    auto* fx = e.CreateObject("SoundFx")->AddComponent<SoundFxController>();
    fx->WinClips = {Shipped("win_1.ogg"), Shipped("win_2.ogg")};
    for (int i = 0; i < 24; ++i) SoundFxController::WinSfx();
    std::string out;
    // Takes the digit out of the clip name: in "win_1.ogg" the character at index 4 is 1. The
    // result is a string of 24 digits, one per pick.
    for (const auto& p : engine::Audio::Played()) out += p.clip.substr(4, 1);
    return out;
  };
  std::string a = picks(3);
  EXPECT_EQ(a, picks(3));
  EXPECT_NE(a, picks(4));
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('2'), std::string::npos);
}

TEST_F(SoundTest, ThePlaylistStartsAndPicksAgainTwoSecondsAfterTheClip) {
  // A half-second clip keeps the wait short: 0.5 s + 2 s.
  auto clip = engine::Audio::LoadClip(WriteWav("tune.wav", 8000, 1, 4000));
  // The clip has 4000 samples at 8000 a second, which makes the 0.5 s.
  engine::SceneObject* obj = engine.CreateObject("Music");
  auto* source = obj->AddComponent<engine::AudioSource>();
  auto* playlist = obj->AddComponent<BgSoundController>();
  playlist->As = source;
  playlist->BgSounds = {clip};
  BgSoundController::ResetStaticState();
  EXPECT_EQ(BgSoundController::CurrentClipName(), "");
  Frames(1);
  EXPECT_EQ(BgSoundController::CurrentClipName(), "tune");
  EXPECT_TRUE(source->IsPlaying());
  // 2.5 s is 150 frames of 1/60 s. The wait has to drop below 0 and not just reach it, so the
  // second start comes 151 frames after the first; after these 150 there must still be one sound,
  // and the next three frames take in the second.
  Frames(150);
  EXPECT_EQ(engine::Audio::Played().size(), 1u);
  Frames(3);
  auto played = engine::Audio::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].frame - played[0].frame, 151) << "2.5 s counted down to below 0";
}

// The browser build downloads the music after the first frame: until it is on
// disk the playlist is silent (and says nothing), then it starts playing.
TEST_F(SoundTest, MusicThatArrivesLateStartsThePlaylistWhenItIsOnDisk) {
  namespace fs = std::filesystem;
  fs::path dir = UniqueTempPath("late-sounds");
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Copies every shipped sound but the music. rfind with position 0 matches only at the start of
  // the name, so it works as a "starts with" test.
  for (const auto& entry : fs::directory_iterator(AssetsDir() + "/sounds"))
    if (entry.path().filename().string().rfind("music_", 0) != 0) fs::copy_file(entry.path(), dir / entry.path().filename());
  BgSoundController::ResetStaticState();
  // Set before AddGameSounds, so that the playlist is made knowing its tracks are not there yet.
  SetMusicArrivesLater(true);
  AddGameSounds(engine, nullptr, dir.string(), nullptr);
  Frames(30);
  EXPECT_EQ(BgSoundController::CurrentClipName(), "");
  EXPECT_TRUE(engine::Audio::Played().empty());

  // The files must be in the folder before MusicArrived is called with it; the playlist then
  // starts within one frame.
  for (const std::string& f : MusicFiles()) fs::copy_file(AssetsDir() + "/sounds/" + f, dir / f);
  MusicArrived(dir.string());
  Frames(1);
  std::string name = BgSoundController::CurrentClipName();
  // The track is picked at random, so either name is right. The name has no extension, while the
  // played record below keeps its ".ogg".
  EXPECT_TRUE(name == "music_1" || name == "music_2") << name;
  auto played = engine::Audio::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, name + ".ogg");
  EXPECT_EQ(played[0].source, "Music");

  // Once here, a later scene's playlist loads the tracks at once.
  AddGameSounds(engine, nullptr, dir.string(), nullptr);
  // Read with no further MusicArrived call and no frame run, so the tracks must have been loaded
  // by AddGameSounds itself.
  EXPECT_EQ(BgSoundController::Instance->BgSounds.size(), MusicFiles().size());
  fs::remove_all(dir);
}
