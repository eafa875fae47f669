// Mute: the player's switch fades the main camera's music out (or back in)
// over a fifth of a second and settles its mute switch; each press is reported.
#pragma once
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

/// Owned by the level controller, on whose routines the fade runs; the mute
/// flag is the running game's (GameRun's soundMute).
class MusicMute {
 public:
  /// Music volume of the mute fade, and its length.
  static constexpr float kMusicVolume = 0.324f;
  static constexpr float kMuteFadeSeconds = 0.2f;

  explicit MusicMute(engine::Component& host) : _host(host) {}

  /// The music it fades (the main camera's source).
  void Bind(engine::AudioSource* music);
  /// Toggles mute with the fade, on the running game's level controller; nothing without one.
  static void MuteUnmuteSound();

 private:
  void Toggle();
  engine::Routine Fade();

  engine::Component& _host;
  engine::Ref<engine::AudioSource> _music;
  engine::RoutineHandle _routine;
};
