// The in-game interface's widgets, as an authored scene would hold them: the
// canvas, the top bar with the level selector, the bottom bar with home and
// the in-game menu, the hint and restart buttons, the hint tutorial hand. Names
// of the touch areas are the ones input scripts press (docs/headless.md).
#pragma once
#include <string>

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class UISceneManager;

/// Builds the widgets under a new canvas in scene and hands them to ui.
void BuildInterface(engine::Engine& e, engine::Scene& scene, UISceneManager& ui);
