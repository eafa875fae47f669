#include "audio/BgSoundController.h"

#include <filesystem>

#include "engine/Random.h"
#include "engine/Time.h"

namespace {
constexpr float kPauseBetweenClips = 2;
}  // namespace

void BgSoundController::OnCreate() { Instance = this; }

// The playlist starts here; left unstarted, the mute button would have no music to fade.
void BgSoundController::OnStart() { SetBgSound(); }

void BgSoundController::SetBgSound() {
  if (!As || BgSounds.empty()) return;
  int pick = engine::Random::Range(0, static_cast<int>(BgSounds.size()));
  const engine::ClipHandle& clip = BgSounds[static_cast<size_t>(pick)];
  if (!clip) return;  // a file that could not be read: no music rather than a crash
  As->clip = clip;
  // The playlist alone moves the music on: a looping source would run into its
  // start at the end and be restarted again mid-phrase by the next pick.
  As->loop = false;
  _currentClipName = std::filesystem::path(clip->name).stem().string();
  _bgSoundWait = static_cast<float>(clip->length) + kPauseBetweenClips;
  As->Play();
  if (_wait) StopRoutine(_wait);
  _wait = StartRoutine(NextAfterWait());
}

engine::Routine BgSoundController::NextAfterWait() {
  while (_bgSoundWait >= 0) {
    _bgSoundWait -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  _wait = {};
  SetBgSound();
}
