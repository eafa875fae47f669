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
class WidgetBuilder;

/// The pieces the in-game interface shares with the interface of a level
/// played by itself (ui/LevelByItselfInterface.h), so both look the same.
namespace InterfaceParts {

struct TopBar {
  engine::SceneObject* bar = nullptr;
  /// The small words over the level text ("LEVEL").
  engine::SceneObject* caption = nullptr;
  /// The row the level text sits in (the game puts its arrows at its ends).
  engine::SceneObject* selector = nullptr;
  engine::SceneObject* levelText = nullptr;
};
/// The shaded top bar, its caption and the level text, under root.
TopBar BuildTopBar(WidgetBuilder& b, engine::SceneObject* root);

struct HintAndRestart {
  engine::SceneObject* hint = nullptr;
  /// Its touch area, named "Hint" (what scripts press).
  engine::SceneObject* hintArea = nullptr;
  engine::SceneObject* hintCount = nullptr;
  engine::SceneObject* restart = nullptr;
  /// Named "Restart".
  engine::SceneObject* restartArea = nullptr;
};
/// The hint button with its count badge and the restart button, bottom right,
/// each with its animator ("Go" pops it out and back in).
HintAndRestart BuildHintAndRestart(WidgetBuilder& b, engine::SceneObject* root);

/// The soft shade across the bottom, behind the buttons there.
engine::SceneObject* BuildBottomShade(WidgetBuilder& b, engine::SceneObject* root);

}  // namespace InterfaceParts

/// Builds the widgets under a new canvas in scene and hands them to ui.
void BuildInterface(engine::Engine& e, engine::Scene& scene, UISceneManager& ui);
