// Button transparency: a finger held on the board fades the bottom bar and the
// hint and restart buttons back so the board shows through; lifting it brings
// them back. Each change waits TransparentWaitDuration, one change at a time.
#include "board/InputHandler.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "ui/UISceneManager.h"

namespace {
constexpr float kSettleSeconds = 0.25f;

void FireTransparent(engine::SceneObject* o) {
  if (!o || !o->ActiveInHierarchy()) return;
  if (auto* a = o->GetComponent<engine::Animator>()) a->SetTrigger("Transparent");
}
}  // namespace

void UISceneManager::FollowTouchWithTransparency() {
  if (_uiTransparentOneTime) return;
  bool touching = InputHandler::IsTouching();
  if (touching != _isUiTransparent) {
    _uiTransparentOneTime = true;
    UIButtonsChangeTransparency();
  }
}

void UISceneManager::UIButtonsChangeTransparency() {
  if (Instance) Instance->_transparencyRoutine = Instance->StartRoutine(Instance->TransparencyTimer());
}

// The animators toggle on one trigger, so forgetting the flag alone would leave
// them faded while the flag says opaque, and every later touch would flip them
// the wrong way round. A change under way is dropped, and a faded animator is
// sent back to opaque.
void UISceneManager::ForgetTransparency() {
  if (_isChangingTransparency) {
    StopRoutine(_transparencyRoutine);
    _isChangingTransparency = false;
  }
  _transparencyRoutine = {};
  _isUiTransparent = false;
  _uiTransparentOneTime = false;
  for (engine::SceneObject* o : {BottomUIPanelGameObject.get(), HintButtonGameObject.get(), RestartButtonGameObject.get()}) {
    auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
    if (!a) continue;
    a->ResetTrigger("Transparent");
    if (a->CurrentState("Transparency") == "Faded") a->SetTrigger("Transparent");
  }
}

engine::Routine UISceneManager::TransparencyTimer() {
  _isChangingTransparency = true;
  // The touch is not looked at again: a finger lifted meanwhile still gets this change.
  float timer = TransparentWaitDuration;
  while (timer > 0) {
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  FireTransparent(BottomUIPanelGameObject.get());
  FireTransparent(HintButtonGameObject.get());
  FireTransparent(RestartButtonGameObject.get());
  // Turning transparent rests the touch areas; turning opaque wakes them.
  SetTouchAreasTakeTouches(_isUiTransparent);
  _isUiTransparent = !_isUiTransparent;
  _uiTransparentOneTime = false;
  co_await engine::Wait::Seconds(kSettleSeconds);
  _isChangingTransparency = false;
}
