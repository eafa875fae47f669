/*
 * Plays one-shot effects through static calls that look up the current controller in instance,
 * choose a clip and start a PlaySfx routine on it. Each routine looks after one temporary audio
 * source from creation to removal.
 */
#include "audio/SoundFxController.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "flow/BaseSceneController.h"

void SoundFxController::OnCreate() { instance = this; }

void SoundFxController::WinSfx() { PlayOneOf(&SoundFxController::WinClips); }
void SoundFxController::ResetSfx() { PlayOneOf(&SoundFxController::ResetClips); }
void SoundFxController::HintButtonSfx() { PlayOneOf(&SoundFxController::HintButtonClips); }
void SoundFxController::MenuExitSfx() { PlayOneOf(&SoundFxController::MenuExitClips); }

void SoundFxController::StarSfx(int star) {
  SoundFxController* self = instance.get();
  // Stars count from 1 and the list from 0: star 3 takes StarClips[2], while 0, or 4 with three
  // clips, plays nothing.
  if (!self || star < 1 || star > static_cast<int>(self->StarClips.size())) return;
  self->StartRoutine(self->PlaySfx(self->StarClips[static_cast<size_t>(star - 1)]));
}

void SoundFxController::PlayOneOf(std::vector<engine::ClipHandle> SoundFxController::*list) {
  SoundFxController* self = instance.get();
  if (!self) return;
  const auto& clips = self->*list;
  if (clips.empty()) return;
  int pick = engine::Random::Range(0, static_cast<int>(clips.size()));
  self->StartRoutine(self->PlaySfx(clips[static_cast<size_t>(pick)]));
}

engine::Routine SoundFxController::PlaySfx(engine::ClipHandle clip) {
  // Mute is read when the sound would start; one already sounding plays on.
  if (BaseSceneController::Instance && BaseSceneController::SoundMute) co_return;
  // Held as a Ref because the source can be destroyed while the routine waits between frames; it
  // is tested again after each wait.
  engine::Ref<engine::AudioSource> source(Owner()->AddComponent<engine::AudioSource>());
  source->volume = Volume;
  source->clip = clip;
  source->Play();
  while (source && source->IsPlaying()) co_await engine::Wait::NextFrame();
  // Removes only this source, leaving the owner and other effects still sounding on it.
  if (source) GetEngine().Destroy(source.get());
}
