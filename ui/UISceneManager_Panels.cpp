// The interface's side of the modal panels: what it hides and restores around
// them. The panels fade themselves.
#include "engine/SceneObject.h"
#include "ui/AsyncWaitCanvasController.h"
#include "ui/OfferPanel.h"
#include "ui/UISceneManager.h"

void UISceneManager::ShowPanel(ModalPanel* panel) {
  if (!panel) return;
  panel->Owner()->SetActive(true);
  panel->FadeIn();
}

void UISceneManager::BringNoAdsPurchase() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->CloseMenuForPanel();
  GoHintRestartButton();
  GameFinished();
  ShowPanel(ui->NoAdsController.get());
  ui->_noAdsOpen = true;
}

void UISceneManager::BringNoHints() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->CloseMenuForPanel();
  GoHintRestartButton();
  GameFinished();
  ShowPanel(ui->NoHintsController.get());
  ui->_noHintsOpen = true;
}

void UISceneManager::BringAsyncWait() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->CloseMenuForPanel();
  GameFinished();
  ShowPanel(ui->AsyncWaitController.get());
  ui->_asyncOpen = true;
}

// The offer panels fade themselves out (maybe later, Escape).
void UISceneManager::CloseNoAdsPurchase() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  GoHintRestartButton();
  ResetGameFinished();
  ui->SetTouchAreasTakeTouches(true);
  ui->_noAdsOpen = false;
}

void UISceneManager::CloseNoHints() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  GoHintRestartButton();
  ResetGameFinished();
  ui->SetTouchAreasTakeTouches(true);
  ui->_noHintsOpen = false;
}

void UISceneManager::CloseAsync() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ResetGameFinished();
  if (ui->AsyncWaitController) ui->AsyncWaitController->FadeOut();
  ui->SetTouchAreasTakeTouches(true);
  ui->_asyncOpen = false;
}
