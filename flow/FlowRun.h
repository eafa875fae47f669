// The flow's parts of one running game, found by their static names (the dual
// scene render, the win sequence, the level change and scene managers, the
// intro title, the asset registry, the scene controller the main camera found).
// Kept with the engine of that game (engine::Engine::Keep), so two games in one
// process share none of it. The level flags are GameRun's: a reset of those
// leaves these alone.
#pragma once
#include "engine/Object.h"

class DualSceneRender;
class IntroTitle;
class LevelTransitionSceneController;
class MultiSceneController;
class PrefabManager;
class UltimateSceneManager;
class WinSequence;

struct FlowRun {
  engine::Ref<DualSceneRender> dualSceneRender;
  engine::Ref<WinSequence> winSequence;
  engine::Ref<LevelTransitionSceneController> levelTransition;
  engine::Ref<UltimateSceneManager> ultimateSceneManager;
  engine::Ref<IntroTitle> introTitle;
  engine::Ref<PrefabManager> prefabManager;
  /// Where MainCamera::Instance() found a camera while no level controller exists.
  engine::Ref<MultiSceneController> cameraController;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static FlowRun& Current();
};
