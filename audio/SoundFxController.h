// The interface and event sounds: each operation picks one clip of its list
// at random (the engine's seeded generator) and plays it on an audio source of
// its own, removed again when the clip ends, so effects overlap freely. Safe
// to call with no controller: nothing plays.
#pragma once
#include <vector>

#include "audio/AudioRun.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Routine.h"

class SoundFxController : public engine::Component {
 public:
  std::vector<engine::ClipHandle> WinClips;
  std::vector<engine::ClipHandle> ResetClips;
  std::vector<engine::ClipHandle> HintButtonClips;
  std::vector<engine::ClipHandle> MenuExitClips;
  /// One per star of a win, rising: the first star's clip, the second's, the third's.
  std::vector<engine::ClipHandle> StarClips;
  /// Volume of every effect, 0 to 1.
  float Volume = 1;

  /// The component created last.
  static inline engine::KeptRef<&AudioRun::soundFx> instance;

  /// A won level.
  static void WinSfx();
  /// The level restarted.
  static void ResetSfx();
  /// A hint spent.
  static void HintButtonSfx();
  /// The in-game menu opened or closed.
  static void MenuExitSfx();
  /// Star `star` (1 to 3) of a win appears.
  static void StarSfx(int star);

  void OnCreate() override;

 private:
  static void PlayOneOf(std::vector<engine::ClipHandle> SoundFxController::*list);
  engine::Routine PlaySfx(engine::ClipHandle clip);
};
