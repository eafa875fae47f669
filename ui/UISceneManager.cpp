#include "ui/UISceneManager.h"

#include "flow/BaseSceneController.h"

void UISceneManager::OnCreate() {
  MultiSceneController::OnCreate();
  Instance = this;
}

void UISceneManager::SetLevelText(int levelIndex) {
  if (!Instance) return;
  Instance->_levelLoading = false;
  Instance->_selectedLevel = levelIndex;
}

void UISceneManager::OnScreenDark(bool kokorec) {}

void UISceneManager::CloseMenuForPanel() {}

void UISceneManager::SetTouchAreasTakeTouches(bool take) {}
