// The scene controller of the transition-animation scene.
#pragma once
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "flow/FlowRun.h"
#include "flow/MultiSceneController.h"

class LevelTransitionSceneController : public MultiSceneController {
 public:
  static inline engine::KeptRef<&FlowRun::levelTransition> Instance;

  /// The object whose animation plays the transition.
  engine::SceneObject* LevelTransitionGameObject = nullptr;

  /// Plays the transition (the trigger "Transate"); duration is not used.
  static void TransateLevel(float duration);
  /// The transition's end; nothing to do.
  static void LevelTransitionComplete() {}

  void OnCreate() override;
};
