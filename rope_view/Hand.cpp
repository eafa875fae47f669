/*
 * Shows and hides a hand sprite by splitting its colour between two writers: OnUpdate eases the
 * alpha towards shown or hidden, while the Glow routine swings the grey. Display and Hide flip
 * _displaying, which steers both, and keep the shared hand count in step. Hide also starts a
 * delayed switch-off that the next Display cancels.
 */
#include "rope_view/Hand.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "rope_view/ViewHooks.h"

namespace {
constexpr float kPortrait16x9 = 1.7777778f;
engine::Color Grey(float v, float a) { return {v, v, v, a}; }
}  // namespace

float Hand::ScalerVariable() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return 1;
  engine::Vec2 screen = e->ScreenSize();
  if (screen.x <= 0) return 1;
  return (screen.y / screen.x) / kPortrait16x9;
}

void Hand::OnCreate() {
  _delayedDisableDuration = kDelayedDisableSeconds;
  Init();
  Hide();
}

void Hand::Init() {
  if (_initialized) return;
  _initialized = true;
  _spriteRenderer = Owner()->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (_spriteRenderer) {
    _spriteRenderer->sortingOrder = 1;
    engine::Sprite pivot = ViewHooks::Get().PivotHand();
    if (pivot.Valid()) _spriteRenderer->sprite = pivot;
    _spriteRenderer->color = Grey(kStartGrey, 0);
  }
  // This multiplies the current scale, so running it twice would enlarge the hand again;
  // _initialized prevents that. A 1080 by 2400 screen gives 1.5 x 1.25 = 1.875.
  Owner()->SetLocalScale(Owner()->LocalScale() * (kBaseScale * ScalerVariable()));
}

void Hand::Display() {
  if (_displaying || ViewHooks::Get().HintTutorialActive()) return;
  if (_spriteRenderer) _spriteRenderer->SetEnabled(true);
  // A hide that has not finished must not switch the sprite off under a new display.
  if (_delayedDisable) StopRoutine(_delayedDisable);
  _delayedDisable = {};
  // Set before Glow starts, because its loop runs only while this holds.
  _displaying = true;
  _pingPongOperation = StartRoutine(Glow());
  SetHandsCount(HandsCount() + 1);
}

void Hand::Hide() {
  if (!_displaying) return;
  _displaying = false;
  if (_pingPongOperation) StopRoutine(_pingPongOperation);
  _pingPongOperation = {};
  SetHandsCount(HandsCount() - 1);
  // OnUpdate keeps lowering the alpha during the delay, so the sprite is almost clear when it is
  // switched off.
  _delayedDisable = StartRoutine(DisableSpriteLater());
}

void Hand::OnDestroy() {
  // Gives back the count Display added; after a Hide that has already happened.
  if (_displaying) SetHandsCount(HandsCount() - 1);
  _displaying = false;
}

void Hand::OnUpdate() {
  // Each frame closes a share of the remaining gap: at 0.02 s the share is 0.2, so a fade-in runs
  // 0, 0.2, 0.36.
  _alpha = engine::Clamp01(engine::Lerp(_alpha, _displaying ? 1.f : 0.f, kFadeRate * engine::Time::DeltaTime()));
  if (_spriteRenderer) _spriteRenderer->color.a = _alpha;
}

engine::Routine Hand::DisableSpriteLater() {
  co_await engine::Wait::Seconds(_delayedDisableDuration);
  if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
  _delayedDisable = {};
}

engine::Routine Hand::Glow() {
  if (!_spriteRenderer) co_return;
  // Only red, green and blue swing here; the fade owns the alpha.
  engine::Color start = Grey(kNoGlowGrey, 0), target = Grey(kGlowGrey, 0);
  float timer = kGlowSeconds;
  while (_displaying) {
    while (timer > 0) {
      float a = _spriteRenderer->color.a;
      start.a = target.a = a;
      _spriteRenderer->color = engine::Lerp(start, target, (kGlowSeconds - timer) / kGlowSeconds);
      timer -= engine::Time::DeltaTime();
      co_await engine::Wait::NextFrame();
    }
    timer = kGlowSeconds;
    // Swapping the ends makes the next half second run back, so the grey goes 0.82, 0.9, 0.82
    // without a jump.
    std::swap(start, target);
    start.a = target.a = _spriteRenderer->color.a;
    co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::NextFrame();
}
