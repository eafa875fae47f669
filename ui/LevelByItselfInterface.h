// The interface over a level played by itself (`kaveli --level N`, a level
// file, a share code, a day's level): the game's top bar with the level's
// caption and its Restart and Hint buttons, working as in the game. There is
// no game around it, so no menu, no home button and no level arrows. At a win
// the buttons pop out (their touch areas off) and the bottom shade slides
// down, as in the game; they come back with the next level. A finger held on
// the board rests the buttons' touch areas at once (a drag that passes over
// them keeps the rope) and, as in the game, fades them back after 0.4 s until
// it lifts.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/HeldFinger.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class LevelByItselfInterface : public engine::Component {
 public:
  /// The canvas with its widgets and this component on it, in scene.
  static LevelByItselfInterface* Build(engine::Engine& e, engine::Scene& scene);

  /// The small words over the level text (hidden when empty) and the level text.
  void SetLevelText(const std::string& caption, const std::string& text);
  /// What Restart does: the reset sound, the rope unwrapped, and a second
  /// later the hint button asks to be pressed. Nothing once the level is won.
  void Restart();

  engine::Ref<engine::SceneObject> Caption, LevelText, BottomShade, HintButton, HintArea, RestartButton, RestartArea;

  void OnStart() override;
  void OnUpdate() override;

  /// Seconds a finger is held on the board before the buttons fade back (the game's wait).
  static constexpr float kFadeAfterSeconds = 0.4f;

 private:
  engine::Routine NudgeHintButton();
  /// Rests or wakes the touch areas, and fades the buttons back or brings them up.
  void SetTouchAreas(bool on);
  void SetFaded(bool faded);
  bool _buttonsOut = false;
  bool _faded = false;
  HeldFinger _finger{[this](bool on) { SetTouchAreas(on); }};
};
