// What the rope's views ask of the game around them. rope_view/ includes
// nothing above itself: the flow fills these in with the board's hooks
// (board/BoardHooks.h gives the camera and the curve template). An empty hook
// answers as a bare scene would: no sprite, no template, no tutorial, no level.
#pragma once
#include <functional>

#include "engine/Renderers.h"
#include "engine/Template.h"

namespace engine {
class Scene;
}

struct ViewHooks {
  /// The pointing hand's picture.
  std::function<engine::Sprite()> pivotHand;
  /// The sparks of a cut rope.
  std::function<engine::Template()> ropeCutParticle;
  /// The hint tutorial is on (the reminder hand stays hidden meanwhile).
  std::function<bool()> hintTutorialActive;
  /// The level being played, or -1 when none is.
  std::function<int()> currentLevelIndex;
  /// A level scene has loaded but the level controller has not swapped it in yet.
  std::function<bool(engine::Scene*)> levelSwapPending;

  static ViewHooks& Get();

  engine::Sprite PivotHand() const { return pivotHand ? pivotHand() : engine::Sprite{}; }
  engine::Template RopeCutParticle() const { return ropeCutParticle ? ropeCutParticle() : engine::Template{}; }
  bool HintTutorialActive() const { return hintTutorialActive && hintTutorialActive(); }
  int CurrentLevelIndex() const { return currentLevelIndex ? currentLevelIndex() : -1; }
  bool LevelSwapPending(engine::Scene* scene) const { return levelSwapPending && levelSwapPending(scene); }
};
