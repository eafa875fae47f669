#include "ui/ButtonTransparency.h"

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

void ButtonTransparency::FollowTouch() {
  if (_asked) return;
  bool touching = InputHandler::IsTouching();
  if (touching != _transparent) {
    _asked = true;
    Change();
  }
}

void ButtonTransparency::Change() { _routine = _ui.StartRoutine(Timer()); }

// The animators toggle on one trigger, so forgetting the flag alone would leave
// them faded while the flag says opaque, and every later touch would flip them
// the wrong way round. A change under way is dropped, and a faded animator is
// sent back to opaque.
void ButtonTransparency::Forget() {
  if (_changing) {
    _ui.StopRoutine(_routine);
    _changing = false;
  }
  _routine = {};
  _transparent = false;
  _asked = false;
  for (engine::SceneObject* o : {_ui.BottomUIPanelGameObject.get(), _ui.HintButtonGameObject.get(), _ui.RestartButtonGameObject.get()}) {
    auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
    if (!a) continue;
    a->ResetTrigger("Transparent");
    if (a->CurrentState("Transparency") == "Faded") a->SetTrigger("Transparent");
  }
}

engine::Routine ButtonTransparency::Timer() {
  _changing = true;
  // The touch is not looked at again: a finger lifted meanwhile still gets this change.
  float timer = _ui.TransparentWaitDuration;
  while (timer > 0) {
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  FireTransparent(_ui.BottomUIPanelGameObject.get());
  FireTransparent(_ui.HintButtonGameObject.get());
  FireTransparent(_ui.RestartButtonGameObject.get());
  // The touch areas are not changed here: they follow the finger at once (HeldFinger).
  _transparent = !_transparent;
  _asked = false;
  co_await engine::Wait::Seconds(kSettleSeconds);
  _changing = false;
}
