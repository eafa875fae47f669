/*
 * Turns arrow presses into a level choice that is acted on only when the presses pause. Press
 * moves the choice and refills a countdown, SetArrowStates clamps the choice and dims an arrow
 * that is switched off, and the Cooldown routine runs the callback once the countdown reaches
 * zero.
 */
#include "ui/LevelArrows.h"

#include <algorithm>
#include <string>

#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "ui/UISceneManager.h"

using B = BaseSceneController;

// Presses 1 to 4 step by 1, 5 and 6 by 2, 7 and 8 by 3, later ones by 4: eight presses from level
// 1 reach 15 if no clamp stops them.
int LevelArrows::ArrowStep(int arrowClicksBefore) {
  if (arrowClicksBefore >= 8) return 4;
  if (arrowClicksBefore >= 6) return 3;
  if (arrowClicksBefore >= 4) return 2;
  return 1;
}

void LevelArrows::BindText(engine::UIText* text) { _text = text; }

void LevelArrows::Choose(int level) {
  _selected = level;
  RefreshText();
}

void LevelArrows::ShowLevel(int level) {
  _selected = level;
  RefreshText();
  SetArrowStates();
}

void LevelArrows::Press(int direction) {
  _selected += direction * ArrowStep(_clicks);
  _cooldown = _ui.LevelLoadCooldown;
  ++_clicks;
  // One countdown at a time: a press during it only refills _cooldown, which the running routine
  // reads each frame.
  if (!_cooldownRoutine || !_ui.IsRoutineRunning(_cooldownRoutine)) _cooldownRoutine = _ui.StartRoutine(Cooldown());
  // Clamps _selected, so the text is refreshed after it.
  SetArrowStates();
  RefreshText();
}

void LevelArrows::DropChoice() {
  // Stopping the routine keeps the callback from running for the dropped choice.
  if (_cooldownRoutine) _ui.StopRoutine(_cooldownRoutine);
  _cooldownRoutine = {};
  _clicks = 0;
}

void LevelArrows::ResetCooldown() { _cooldown = _ui.LevelLoadCooldown; }

void LevelArrows::SetArrowStates() {
  auto button = [](const engine::Ref<engine::SceneObject>& o) { return o ? o->GetComponent<engine::UIButton>() : nullptr; };
  engine::UIButton* left = button(_ui.LeftArrowGameObject);
  engine::UIButton* right = button(_ui.RightArrowGameObject);
  bool leftOn = true, rightOn = true;
  if (_selected < 2) {
    _selected = 1;
    leftOn = false;
  }
  // Never past the last shipped level, whatever the store says.
  int last = std::max(1, B::LastLevelIndex());
  if (_selected >= last) {
    _selected = last;
    rightOn = false;
  }
  // The level being played counts as reached, so the text never reads 0
  // while the first level is on the board.
  int reached = std::max(GamePrefs::GetInt(Prefs::LastPlayedLevel), B::CurrentLevelIndex());
  // The lower of the two limits wins: with last 50 and reached 12, a choice of 14 becomes 12.
  if (_selected >= reached) {
    _selected = reached;
    rightOn = false;
  }
  if (_selected < 1) leftOn = false;
  auto apply = [](engine::UIButton* b, bool on) {
    if (!b) return;
    b->interactable = on;
    engine::SceneObject* o = b->Owner();
    if (o->ChildCount() == 0) return;
    if (auto* img = o->Children().front()->GetComponent<engine::UIImage>()) img->color.a = on ? 1.0f : 0.3f;
  };
  apply(left, leftOn);
  apply(right, rightOn);
}

void LevelArrows::RefreshText() {
  if (auto* t = _text.get()) t->text = std::to_string(_selected) + " / " + std::to_string(B::LastLevelIndex());
}

engine::Routine LevelArrows::Cooldown() {
  while (_cooldown > 0) {
    _cooldown -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // Reset before the callback, so the next run of presses starts again from a step of 1.
  _clicks = 0;
  if (_chosen) _chosen();
}
