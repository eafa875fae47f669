#include "flow/LevelTransitionSceneController.h"

void LevelTransitionSceneController::OnCreate() {
  MultiSceneController::OnCreate();
  Instance = this;
}

void LevelTransitionSceneController::TransateLevel(float duration) {
  // The animator trigger comes with the engine's animators; nothing in the
  // level flow plays the transition meanwhile.
  if (!Instance) return;
}
