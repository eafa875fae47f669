// The top bar's level arrows and level text: each press steps the chosen
// level (faster the more presses in a row), clamped to the levels reached and
// shipped; the choice loads once the presses stop for the cooldown.
#pragma once
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class UIText;
}
class UISceneManager;

/// Owned by the interface manager, whose arrow widgets and cooldown it reads
/// and on whose routines the cooldown runs.
class LevelArrows {
 public:
  /// `chosen` runs when the cooldown after the last press ends.
  LevelArrows(UISceneManager& ui, std::function<void()> chosen) : _ui(ui), _chosen(std::move(chosen)) {}

  /// The step of an arrow press after this many presses since the last arrow-made load.
  static int ArrowStep(int arrowClicksBefore);

  /// The text widget the level shows in (found once the interface is built).
  void BindText(engine::UIText* text);
  /// Chooses `level` and shows it in the text; the arrows keep their states.
  void Choose(int level);
  /// Chooses the level on the board: the text and both arrows' states follow.
  void ShowLevel(int level);
  /// A press of the right (+1) or left (-1) arrow.
  void Press(int direction);
  /// Forgets a choice that has not loaded yet.
  void DropChoice();
  /// The cooldown starts again from its full length.
  void ResetCooldown();

  /// The level the text shows.
  int Selected() const { return _selected; }
  /// Presses since the last arrow-made load.
  int Clicks() const { return _clicks; }

 private:
  void SetArrowStates();
  void RefreshText();
  engine::Routine Cooldown();

  UISceneManager& _ui;
  std::function<void()> _chosen;
  engine::Ref<engine::UIText> _text;
  int _selected = 0;
  int _clicks = 0;
  float _cooldown = 0;
  engine::RoutineHandle _cooldownRoutine;
};
