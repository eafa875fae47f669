#include "flow/ModalPanels.h"

#include <string>

#include "board/Pointer.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/ScreenEffects.h"

using B = BaseSceneController;

void ModalPanels::OpenNoAds() {
  ScreenEffects::ActivateBlur(140);
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.openNoAds);
  B::IsNoAdsOpen = true;
  long long level = B::CurrentLevelIndex();
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoAds_Open", "Level", level, false);
  FlowHooks::Call(hooks.reportHit, "UI_Interaction", "No_Ads", "Level_" + std::to_string(level), -1);
}

void ModalPanels::CloseNoAds() {
  ScreenEffects::DeActivateBlur();
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.closeNoAds);
  B::IsNoAdsOpen = false;
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoAds_Close", "Level",
                  static_cast<long long>(B::CurrentLevelIndex()), true);
}

void ModalPanels::OpenNoHints() {
  ScreenEffects::ActivateBlur(140);
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.openNoHints);
  B::IsNoHintsOpen = true;
  long long level = B::CurrentLevelIndex();
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoHints_Open", "Level", level, true);
  FlowHooks::Call(hooks.reportHit, "UI_Interaction", "No_Hints", "Level_" + std::to_string(level), -1);
}

void ModalPanels::CloseNoHints() {
  ScreenEffects::DeActivateBlur();
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.closeNoHints);
  B::IsNoHintsOpen = false;
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoHints_Close", "Level",
                  static_cast<long long>(B::CurrentLevelIndex()), true);
}

void ModalPanels::OpenAsync() {
  ScreenEffects::ActivateBlur(150);
  FlowHooks::Call(FlowHooks::Get().openAsyncWait);
  B::IsAsyncOpen = true;
}

void ModalPanels::CloseAsync() {
  ScreenEffects::DeActivateBlur();
  FlowHooks::Call(FlowHooks::Get().closeAsyncWait);
  B::IsAsyncOpen = false;
}

void ModalPanels::ActivateHintTutorial() {
  ScreenEffects::ActivateBlur(130);
  FlowHooks::Call(FlowHooks::Get().showHintTutorialHand);
  B::IsHintTutorialActive = true;
  // The rope cannot be dragged while the tutorial shows.
  if (Pointer::Instance) Pointer::Instance->IsGameReady = false;
}

void ModalPanels::DisableHintTutorial() {
  ScreenEffects::DeActivateBlur();
  FlowHooks::Call(FlowHooks::Get().hideHintTutorialHand);
  B::IsHintTutorialActive = false;
  if (Pointer::Instance) Pointer::Instance->IsGameReady = true;
}
