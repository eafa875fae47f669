/*
 * Runs two cues for the first circle: an arrow that mirrors itself when the winding reverses, and
 * a tapping hand that retires after one reversal. Both hear reversals through a listener begun in
 * OnStart and stopped in OnDestroy. The arrow's flip and final fade are routines writing the same
 * sprite alpha, so one is stopped before the other starts; the hand instead works out its alpha
 * and scale each frame from the state of the board.
 */
#include "hints/TutorialArrow.h"

#include <algorithm>
#include <cmath>

#include "board/Circle.h"
#include "board/Pointer.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "rope_view/Hand.h"

namespace {
// Won as the level controller sees it, or, in a level played by itself, as the board does.
bool LevelWon() {
  // With a controller present its answer is final; the board is asked only without one.
  if (BaseSceneController::Instance) return BaseSceneController::IsGameWin && !BaseSceneController::LevelLoading;
  Pointer* p = Pointer::Instance.get();
  return p && p->GameWon;
}
}  // namespace

// ---------------------------------------------------------------- TutorialArrow

float TutorialArrow::Alpha() const { return ArrowSprite ? ArrowSprite->color.a : 0; }

void TutorialArrow::OnStart() {
  if (ArrowSprite) ArrowSprite->color.a = kRestAlpha;
  _rotation = true;
  if (Geometry::Circle* first = _firstCircle.get()) {
    // Drawn for the way the first circle winds now.
    if (ArrowSprite) {
      engine::Vec3 s = ArrowSprite->Owner()->LocalScale();
      // fabs drops the sign the scale had, so the direction alone decides the mirroring.
      ArrowSprite->Owner()->SetLocalScale({(first->IsClockwise ? -1.f : 1.f) * std::fabs(s.x), s.y, s.z});
    }
  }
  engine::Ref<TutorialArrow> self(this);
  _reversals.Listen(_firstCircle.get(), [self](bool clockwise) {
    if (self) self->OnChange(clockwise);
  });
}

void TutorialArrow::OnDestroy() { _reversals.Stop(); }

void TutorialArrow::OnFixedUpdate() {
  // The flag latches the win, so the fade starts once although this runs at every fixed step. A
  // flip under way is stopped first because it would go on writing the alpha.
  if (!_isFadingOut && LevelWon()) {
    _isFadingOut = true;
    if (_flip) StopRoutine(_flip);
    _flip = {};
    StartRoutine(FadeOut());
  }
}

// A reversal in mid-flip restarts the flip instead of running a second one beside it. Once the
// final fade has begun, only the direction is recorded.
void TutorialArrow::OnChange(bool clockwise) {
  _rotation = clockwise;
  if (_isFadingOut) return;
  if (_flip) StopRoutine(_flip);
  _flip = StartRoutine(Flip());
}

// The timer doubles as the alpha: with kFlipSeconds at 0.5 the arrow falls from its rest alpha of
// 0.5 to 0, is mirrored while invisible, then climbs back to about 0.5.
engine::Routine TutorialArrow::Flip() {
  if (!ArrowSprite) co_return;
  float timer = kFlipSeconds;
  while (timer > 0) {
    timer -= engine::Time::DeltaTime();
    ArrowSprite->color.a = std::max(timer, 0.f);
    co_await engine::Wait::NextFrame();
  }
  engine::Vec3 s = ArrowSprite->Owner()->LocalScale();
  ArrowSprite->Owner()->SetLocalScale({_rotation ? -1.f : 1.f, s.y, s.z});
  timer = 0;
  while (timer < kFlipSeconds) {
    timer += engine::Time::DeltaTime();
    ArrowSprite->color.a = std::min(timer, 1.f);
    co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::NextFrame();
  _flip = {};
}

engine::Routine TutorialArrow::FadeOut() {
  if (!ArrowSprite) co_return;
  engine::Color start = ArrowSprite->color, target = start.WithAlpha(0);
  float timer = kFadeOutSeconds;
  while (timer > 0) {
    // With timer at 0.25 the fraction is (0.5 - 0.25) / 0.5 = 0.5, half faded. The loop ends
    // without drawing fraction 1, hence the assignment after it.
    ArrowSprite->color = engine::Lerp(start, target, (kFadeOutSeconds - timer) / kFadeOutSeconds);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  ArrowSprite->color = target;
}

// ---------------------------------------------------------------- ArrowTutorialHand

void ArrowTutorialHand::OnStart() {
  _pressed = false;
  _sprite = Owner()->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (_sprite) {
    _sprite->color.a = 0;
    // Each tap scales from this stored size, not from the current one, so the shrinking does not
    // add up.
    _baseScale = _sprite->Owner()->LocalScale();
  }
  engine::Ref<ArrowTutorialHand> self(this);
  _reversals.Listen(_firstCircle.get(), [self](bool) {
    if (self) self->OnChange();
  });
}

void ArrowTutorialHand::OnDestroy() { _reversals.Stop(); }

void ArrowTutorialHand::OnUpdate() {
  Pointer* pointer = Pointer::Instance.get();
  if (!pointer) return;
  // GameWon is tested as well because LevelWon does not look at the pointer when a scene
  // controller exists.
  if (LevelWon() || pointer->GameWon || Hand::HandsCount() > 0)
    _activeFlag = false;
  else
    _activeFlag = !pointer->IsTouchingRope() && !_pressed;

  // The animation: fade in and tap (a quick press towards the circle) while active, fade out otherwise.
  float dt = engine::Time::DeltaTime();
  _alpha = engine::Clamp01(_alpha + (_activeFlag ? kFadeRate : -kFadeRate) * dt);
  if (pointer->GameWon) _alpha = 0;  // won: gone at once, not faded through the win
  if (!_sprite) return;
  _sprite->color.a = _alpha;
  _tapTime = _activeFlag ? std::fmod(_tapTime + dt, kTapSeconds) : 0;
  float phase = _tapTime / kTapSeconds;
  // Pressed during the middle fifth of each tap: a little smaller, as a fingertip pushing in.
  float press = phase > 0.4f && phase < 0.6f ? std::sin((phase - 0.4f) / 0.2f * 3.1415927f) : 0;
  // At phase 0.5 the sine peaks at 1 and the hand is drawn at 0.88 of its size; outside the press
  // it is at full size.
  float k = 1 - 0.12f * press;
  _sprite->Owner()->SetLocalScale({_baseScale.x * k, _baseScale.y * k, _baseScale.z});
}
