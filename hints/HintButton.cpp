#include "hints/HintButton.h"

#include "flow/BaseSceneController.h"
#include "hints/HintManager.h"

void HintButton::Click() {
  using B = BaseSceneController;
  if (B::LevelLoading) return;
  if (B::IsHintTutorialActive) B::DisableHintTutorial();
  HintManager::GiveHint();
  CheckHint();
}

void HintButton::CheckHint() {}
