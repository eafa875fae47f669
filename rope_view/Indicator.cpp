/*
 * Fades a sprite by switching its whole object on and off. SetActive(true) activates the object,
 * whose OnEnable starts the fade-in; SetActive(false) starts a fade-out that deactivates the
 * object only when it ends.
 */
#include "rope_view/Indicator.h"

#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

void Indicator::OnCreate() { _renderer = GetComponent<engine::SpriteRenderer>(); }

void Indicator::SetAlpha(float a) {
  if (_renderer) _renderer->color.a = a;
}

void Indicator::OnEnable() { _fadeIn = StartRoutine(FadeIn()); }

void Indicator::SetActive(bool enable) {
  if (enable) {
    Owner()->SetActive(true);
    // A fade-out left running would still switch the object off at its end.
    if (_fadeOut) StopRoutine(_fadeOut);
    _fadeOut = {};
    return;
  }
  // Both fades write the same alpha, so the fade-in has to stop before the fade-out starts.
  if (_fadeIn) StopRoutine(_fadeIn);
  _fadeIn = {};
  if (Owner()->ActiveSelf()) _fadeOut = StartRoutine(FadeOut());
}

engine::Routine Indicator::FadeIn() {
  // A zero fade length would divide by zero: it shows at once instead.
  if (_time <= 0) {
    SetAlpha(1);
    co_return;
  }
  float timer = 0;
  while (timer < _time) {
    SetAlpha(timer / _time);
    timer += engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::NextFrame();
}

engine::Routine Indicator::FadeOut() {
  float timer = _time;
  // A zero or negative fade length skips the loop, and with it the division, and hides at once.
  while (timer > 0) {
    SetAlpha(timer / _time);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  Owner()->SetActive(false);
  co_await engine::Wait::NextFrame();
}
