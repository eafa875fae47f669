/*
 * Flips the game-wide mute flag and fades the bound music to match. A press enters through the
 * static call, which finds the running controller; Toggle stops a fade still under way, reports
 * the press and starts Fade on the host, so two fades never pull at the volume together.
 */
#include "flow/MusicMute.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"

using B = BaseSceneController;

void MusicMute::Bind(engine::AudioSource* music) { _music = music; }

void MusicMute::MuteUnmuteSound() {
  if (BaseSceneController* b = B::Instance.get()) b->Mute().Toggle();
}

void MusicMute::Toggle() {
  if (_routine) _host.StopRoutine(_routine);
  int level = B::CurrentLevelIndex();
  const FlowHooks& hooks = FlowHooks::Get();
  std::string clip = hooks.musicClipName ? hooks.musicClipName() : std::string();
  FlowHooks::Call(hooks.reportEvent, "UI_Interaction_Mute", std::vector<std::pair<std::string, long long>>{{"Level", level}});
  FlowHooks::Call(hooks.reportTextEvent, "UI_Interaction_Mute", "Clip", clip);
  // Read before Fade flips the flag: 1 means this press brings the sound back, -1 that it silences
  // it.
  long long value = B::SoundMute ? 1 : -1;
  FlowHooks::Call(hooks.reportHit, "UI_Interarction", "Sound_Mute", "Level_" + std::to_string(level), value);
  FlowHooks::Call(hooks.reportHit, "UI_Interarction", "Sound_Mute", "Clip_" + clip, value);
  _routine = _host.StartRoutine(Fade());
}

engine::Routine MusicMute::Fade() {
  const float base = kMuteFadeSeconds;
  float timer = base;
  B::SoundMute = !B::SoundMute;
  float from = kMusicVolume, to = 0;
  if (!B::SoundMute) {
    // Switched on before the fade-in so the rise is heard; when muting, the switch waits until the
    // fade-out ends.
    if (_music) _music->mute = false;
    from = 0;
    to = kMusicVolume;
  }
  while (timer > 0) {
    if (_music) _music->volume = engine::Lerp(from, to, (base - timer) / base);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The volume keeps its last step; only the mute switch is settled.
  if (_music) _music->mute = B::SoundMute;
}
