/*
 * Builds the scene's audio objects, gives them their clips and volumes, and supplies the music
 * playlist with its tracks. The tracks load either while the scene is built or later through
 * MusicArrived, and both ways go through LoadTracks. The shared flag musicArrivesLater decides
 * there whether a missing file empties the list, so it has to be set before AddGameSounds to
 * affect that call.
 */
#include "audio/GameSounds.h"

#include <filesystem>

#include "audio/AttachSoundEffect.h"
#include "audio/BgSoundController.h"
#include "audio/SoundFxController.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "flow/BaseSceneController.h"

namespace {
// Wraps come often, so they sit a little under the other effects.
constexpr float kAttachVolume = 0.85f;
constexpr float kEffectsVolume = 0.9f;
constexpr int kAttachSources = 3;
bool musicArrivesLater = false;

// Streamed: a whole decoded track would hold megabytes from the start.
std::vector<engine::ClipHandle> LoadTracks(const std::string& soundsDir) {
  std::vector<engine::ClipHandle> tracks;
  for (const std::string& file : MusicFiles()) {
    std::string path = soundsDir + "/" + file;
    std::error_code ec;
    // One missing track discards the whole list, even tracks already loaded: with music_1.ogg
    // present and music_2.ogg absent the result is empty. MusicArrived depends on this, since it
    // fills only an empty list. Passing ec keeps exists from throwing; a failed check counts as
    // missing.
    if (musicArrivesLater && !std::filesystem::exists(path, ec)) return {};
    tracks.push_back(engine::Audio::LoadMusic(path));
  }
  return tracks;
}
}  // namespace

std::vector<std::string> MusicFiles() { return {"music_1.ogg", "music_2.ogg"}; }

void SetMusicArrivesLater(bool later) { musicArrivesLater = later; }

void MusicArrived(const std::string& soundsDir) {
  // Cleared before LoadTracks runs, so the existence check is off for this load and for scenes
  // built afterwards.
  musicArrivesLater = false;
  BgSoundController* playlist = BgSoundController::Instance.get();
  // A playlist that already has tracks is left alone, so a repeated call doesn't restart the
  // music.
  if (!playlist || !playlist->BgSounds.empty()) return;
  playlist->BgSounds = LoadTracks(soundsDir);
  playlist->SetBgSound();
}

void AddGameSounds(engine::Engine& e, engine::Scene* scene, const std::string& soundsDir, engine::AudioSource* music) {
  auto clip = [&](const std::string& name) { return engine::Audio::LoadClip(soundsDir + "/" + name + ".ogg"); };

  engine::SceneObject* attach = e.CreateObject("AttachSounds", scene);
  for (int i = 0; i < kAttachSources; ++i) {
    engine::SceneObject* o = e.CreateObject("AttachSource" + std::to_string(i), scene);
    o->SetParent(attach, false);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->clip = clip("attach_" + std::to_string(i + 1));
    s->volume = kAttachVolume;
  }
  attach->AddComponent<AttachSoundEffect>();

  auto* fx = e.CreateObject("SoundFx", scene)->AddComponent<SoundFxController>();
  fx->WinClips = {clip("win_1"), clip("win_2")};
  fx->ResetClips = {clip("reset_1"), clip("reset_2")};
  fx->HintButtonClips = {clip("hint_1")};
  fx->MenuExitClips = {clip("menu_1"), clip("menu_2")};
  // The wraps' own plucks, climbing C, E, G as the stars of a win appear.
  fx->StarClips = {clip("attach_1"), clip("attach_2"), clip("attach_3")};
  fx->Volume = kEffectsVolume;

  engine::SceneObject* musicObj = e.CreateObject("Music", scene);
  if (!music) {
    music = musicObj->AddComponent<engine::AudioSource>();
    music->volume = MusicMute::kMusicVolume;
    }
  music->mix = engine::AudioMix::Music;
  auto* playlist = musicObj->AddComponent<BgSoundController>();
  playlist->As = music;
  playlist->BgSounds = LoadTracks(soundsDir);
}
