// The in-game hint button: a press spends a hint, and during the hint tutorial
// the same press ends the tutorial first.
#pragma once
#include "engine/Component.h"

class HintButton : public engine::Component {
 public:
  /// The click handler: nothing while a level is loading; otherwise ends a
  /// running hint tutorial, spends a hint and refreshes the button.
  void Click();
  /// The button takes presses exactly while a hint is available.
  void CheckHint();

  void OnFixedUpdate() override { CheckHint(); }
};
