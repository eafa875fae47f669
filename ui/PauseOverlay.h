// The pause screen: when the window loses focus the game stops, and this dims
// the screen with a short word until focus or a click brings the game back.
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class PauseOverlay : public engine::Component {
 public:
  /// The dimmed screen with its word, shown only while paused.
  engine::Ref<engine::SceneObject> Screen;
  void OnPause(bool paused) override;
  void OnStart() override;
};

/// A canvas over everything else (the level-change fade included) holding the pause screen.
PauseOverlay* BuildPauseOverlay(engine::Engine& e, engine::Scene& scene);
