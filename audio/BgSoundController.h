// The background playlist: picks a random clip of BgSounds (the engine's seeded
// generator), plays it once on the music source As and, when the clip has
// ended and two seconds more have passed, picks again. It starts before the
// first frame.
// The mute toggle of the level controller fades As itself.
#pragma once
#include <string>
#include <vector>

#include "audio/AudioRun.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Routine.h"

class BgSoundController : public engine::Component {
 public:
  /// The music source (the main camera's).
  engine::Ref<engine::AudioSource> As;
  std::vector<engine::ClipHandle> BgSounds;

  /// The component created last.
  static inline engine::KeptRef<&AudioRun::music> Instance;

  /// Name of the clip the playlist chose last (without its extension); empty until it chose one.
  static std::string CurrentClipName() { return _currentClipName; }
  /// Forgets the last choice, as a fresh start of the program has it.
  static void ResetStaticState() { _currentClipName.clear(); }

  /// One playlist step: pick, play, and schedule the next step.
  void SetBgSound();

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Routine NextAfterWait();

  float _bgSoundWait = 0;
  engine::RoutineHandle _wait;
  static inline std::string _currentClipName;
};
