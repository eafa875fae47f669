// The win canvas of the single-mode game flow: its next-level button moves on
// to the next scene of the list, and its animation events go to the win sequence.
#pragma once
#include "engine/Component.h"

namespace engine {
class SceneObject;
}

class WinCanvas : public engine::Component {
 public:
  /// The next-level button; clicks reach NextLevel() once buttons exist.
  engine::SceneObject* NextLevelButton = nullptr;

  /// The next scene of the list, or scene 0 after the last one.
  static void NextLevel();
  // Animation events.
  static void SceneFadeInAlmostComplete();
  static void SceneFadeInComplete();
};
