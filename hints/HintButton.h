// The in-game hint button: a press spends a hint, and during the hint tutorial
// the same press ends the tutorial first. Sits on the object of the button widget.
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class UIButton;
}

class HintButton : public engine::Component {
 public:
  /// The button widget of this object, taken before the first frame.
  engine::Ref<engine::UIButton> button;

  /// The click handler: nothing while a level is loading; otherwise ends a
  /// running hint tutorial, spends a hint and refreshes the button.
  void Click();
  /// The button takes presses exactly while a hint is available.
  void CheckHint();

  void OnStart() override;
  void OnFixedUpdate() override { CheckHint(); }
};
