#include "ui/UISceneManager.h"

#include "board/Pointer.h"
#include "engine/SceneObject.h"
#include "engine/ui/Widgets.h"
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

void UISceneManager::SetTouchAreasTakeTouches(bool take) {
  for (auto* area : {LogicalHomeButtonGameObject.get(), LogicalRestartButtonGameObject.get(),
                     LogicalHintButtonGameObject.get()})
    if (area)
      if (auto* image = area->GetComponent<engine::UIImage>()) image->raycastTarget = take;
}

bool UISceneManager::IsHeld() const {
  using B = BaseSceneController;
  Pointer* p = Pointer::Instance.get();
  return (p && p->GameWon) || B::IsFirstOpening || _noAdsOpen || _noHintsOpen || _asyncOpen ||
         B::IsHintTutorialActive;
}

void UISceneManager::OnUpdate() {
  if (!Pointer::Instance || BaseSceneController::LevelLoading) return;
  if (IsHeld()) {
    // Holding forgets the transparent state without touching the animators.
    _isUiTransparent = false;
    _uiTransparentOneTime = false;
    return;
  }
  if (_isChangingTransparency) return;
  FollowTouchWithTransparency();
}
