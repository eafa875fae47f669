// The interface's side of the modal panels: what it hides and restores around
// them. The panels fade themselves.
#include "engine/SceneObject.h"
#include "ui/AsyncWaitCanvasController.h"
#include "ui/OfferPanel.h"
#include "ui/UISceneManager.h"

void UISceneManager::BringPanel(ModalPanel* panel, bool UISceneManager::*open, bool hintRestartGo) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  // Even just opened: a panel never shows over an open menu.
  ui->_menu.CloseNow(false);
  if (hintRestartGo) GoHintRestartButton();
  GameFinished();
  if (panel) {
    panel->Owner()->SetActive(true);
    panel->FadeIn();
  }
  ui->*open = true;
}

void UISceneManager::PanelClosed(bool UISceneManager::*open, bool hintRestartGo) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  if (hintRestartGo) GoHintRestartButton();
  ResetGameFinished();
  ui->SetTouchAreasTakeTouches(true);
  ui->*open = false;
}

void UISceneManager::BringNoAdsPurchase() {
  if (Instance) BringPanel(Instance->NoAdsController.get(), &UISceneManager::_noAdsOpen, true);
}

void UISceneManager::BringNoHints() {
  if (Instance) BringPanel(Instance->NoHintsController.get(), &UISceneManager::_noHintsOpen, true);
}

void UISceneManager::BringAsyncWait() {
  if (Instance) BringPanel(Instance->AsyncWaitController.get(), &UISceneManager::_asyncOpen, false);
}

// The offer panels fade themselves out (maybe later, Escape); the waiting panel is faded from here.
void UISceneManager::CloseNoAdsPurchase() { PanelClosed(&UISceneManager::_noAdsOpen, true); }

void UISceneManager::CloseNoHints() { PanelClosed(&UISceneManager::_noHintsOpen, true); }

void UISceneManager::CloseAsync() {
  if (Instance && Instance->AsyncWaitController) Instance->AsyncWaitController->FadeOut();
  PanelClosed(&UISceneManager::_asyncOpen, false);
}
