// The hints' part of one running game: the hint manager and the level hint
// loader found by their static names, and the level's hint statistics. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class HintManager;
class LevelHintLoader;

struct HintRun {
  engine::Ref<HintManager> hintManager;
  engine::Ref<LevelHintLoader> levelHintLoader;
  /// Hints taken on the running level, and when the first was (HintManager's statics).
  int hintsUsedThisLevel = 0;
  float timeUntilFirstHint = 0;
  bool anyHintUsed = false;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static HintRun& Current();
};
