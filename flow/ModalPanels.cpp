/*
 * Opening and closing follow the same steps: switch the dimming, call the interface hook, then set
 * the flag. The two offers go through shared helpers that also send reports; the wait and the
 * tutorial take the steps directly, and the tutorial also holds the rope through the pointer. Each
 * opening relies on its matching close to lift the dimming and clear the flag.
 */
#include "flow/ModalPanels.h"

#include <functional>
#include <string>

#include "board/Pointer.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/ScreenEffects.h"

using B = BaseSceneController;

namespace {

// The two offer panels open and close alike: over the dimming, with their
// flag and their reports.
void OpenOffer(const std::function<void()>& show, bool GameRun::*open, const char* event, const char* hit, bool flag) {
  ScreenEffects::ActivateBlur(140);
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(show);
  // Set after the show hook and before the reports, so the show hook still reads the old value and
  // the report hooks the new one.
  GameRun::Current().*open = true;
  long long level = B::CurrentLevelIndex();
  FlowHooks::Call(hooks.reportParameterEvent, event, "Level", level, flag);
  // On level 3 the label sent is Level_3.
  FlowHooks::Call(hooks.reportHit, "UI_Interaction", hit, "Level_" + std::to_string(level), -1);
}

void CloseOffer(const std::function<void()>& hide, bool GameRun::*open, const char* event) {
  ScreenEffects::DeActivateBlur();
  FlowHooks::Call(hide);
  // A member pointer picks the flag, so one body serves both offers on whichever run is current.
  GameRun::Current().*open = false;
  FlowHooks::Call(FlowHooks::Get().reportParameterEvent, event, "Level", static_cast<long long>(B::CurrentLevelIndex()),
                  true);
}

}  // namespace

void ModalPanels::OpenNoAds() {
  OpenOffer(FlowHooks::Get().openNoAds, &GameRun::isNoAdsOpen, "UI_Interaction_NoAds_Open", "No_Ads", false);
}

void ModalPanels::CloseNoAds() {
  CloseOffer(FlowHooks::Get().closeNoAds, &GameRun::isNoAdsOpen, "UI_Interaction_NoAds_Close");
}

void ModalPanels::OpenNoHints() {
  OpenOffer(FlowHooks::Get().openNoHints, &GameRun::isNoHintsOpen, "UI_Interaction_NoHints_Open", "No_Hints", true);
}

void ModalPanels::CloseNoHints() {
  CloseOffer(FlowHooks::Get().closeNoHints, &GameRun::isNoHintsOpen, "UI_Interaction_NoHints_Close");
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
  // Dragging is enabled again whatever the value was before the tutorial; with no pointer there is
  // nothing to release.
  if (Pointer::Instance) Pointer::Instance->IsGameReady = true;
}
