// The sound's part of one running game: the music, the sound effects and the
// attach sound found by their static names. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class AttachSoundEffect;
class BgSoundController;
class SoundFxController;

struct AudioRun {
  engine::Ref<BgSoundController> music;
  engine::Ref<SoundFxController> soundFx;
  engine::Ref<AttachSoundEffect> attachSound;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static AudioRun& Current();
};
