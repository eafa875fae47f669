// The small overlay over a level once the main menu has been seen: a back
// button that darkens the screen and returns to the main menu. (The in-game
// interface's bars show the level and unwrap the rope, so the canvas does not.) The main menu makes it once from the
// template "GameCanvas" and keeps it across loads; level changes slide it out
// and back in.
#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UiRun.h"

namespace engine {
class Animator;
class SceneObject;
class UIButton;
class UIText;
}  // namespace engine

class GameCanvas : public engine::Component {
 public:
  /// Seconds of the back button's fade to opaque.
  static constexpr float kFadeSeconds = 1;
  /// The kept fade image of the back-to-menu canvas, found by this name.
  static constexpr const char* kFadeImageName = "SceneTransitionWhite(Clone)";

  static inline engine::KeptRef<&UiRun::gameCanvas> Instance;

  /// Shows the panel, fires "MenuEnter" and refreshes the level text.
  void UIEnter();
  /// Fires "MenuExit"; the panel hides once it has slid out.
  void UIExit();
  /// Unwraps the rope completely, when there is a rope.
  void ResetLevel();
  /// The back button: slides out, fades the screen for a second, then the main menu.
  void BackButton();
  /// UIEnter as soon as a level (not the menu) is the current scene: a level
  /// picked from the menu slides the canvas in once it is there.
  void EnterWhenLevelShown() { _enterPending = true; }
  bool EnterPending() const { return _enterPending; }

  /// Fades the image of `faded` from its colour to opaque in one second, then
  /// calls `then` (if any).
  static engine::Routine FadeToOpaque(engine::Ref<engine::SceneObject> faded, std::function<void()> then);
  /// "LEVEL n" for the level being played (its level number, not its scene's
  /// number); "LEVEL" while no level is current.
  static std::string LevelText();

  /// On the screen over a level: entered, and not on its way back to the menu.
  bool Shown() const;
  engine::SceneObject* Panel() const { return _panel.get(); }
  engine::SceneObject* FadeImage() const { return _levelTransitionWhite.get(); }

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void RefreshLevelText();
  engine::Ref<engine::SceneObject> _panel;
  engine::Ref<engine::UIButton> _backButton, _hintButton;
  engine::Ref<engine::UIText> _levelText;
  engine::Ref<engine::SceneObject> _levelTransitionWhite;
  /// Its own animator, found once.
  engine::Ref<engine::Animator> _animator;
  bool _enterPending = false;
  bool _leaving = false;
};
