// The win sequence between the rope closing and the next level.
#pragma once
#include "engine/Component.h"

class SceneTransitionManager : public engine::Component {
 public:
  /// Called by the pointer once the level is won.
  static void GameWin();
};
