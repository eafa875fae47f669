/*
 * Connects the widget's click to Click and keeps its interactable state in step with the hint
 * count.
 */
#include "hints/HintButton.h"

#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/ModalPanels.h"
#include "hints/HintManager.h"

void HintButton::OnStart() {
  button = GetComponent<engine::UIButton>();
  if (!button) return;
  // The callback tests this Ref, so a click after the component is gone does nothing.
  engine::Ref<HintButton> self(this);
  button->onClick.Add([self] {
    if (self) self->Click();
  });
}

void HintButton::Click() {
  using B = BaseSceneController;
  if (B::LevelLoading) return;
  if (B::IsHintTutorialActive) ModalPanels::DisableHintTutorial();
  HintManager::GiveHint();
  CheckHint();
}

void HintButton::CheckHint() {
  if (button) button->interactable = HintManager::HintCount() > 0;
}
