#include "hints/TutorialHand.h"

#include <cmath>

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace {
float AlphaOf(const engine::SpriteRenderer* s) { return s ? s->color.a : 0; }
void SetAlpha(engine::SpriteRenderer* s, float a) {
  if (s) s->color.a = a;
}
// Fades out at 2 per second, to exactly 0 once nearly gone.
void FadeAway(engine::SpriteRenderer* s) {
  if (!s) return;
  float a = s->color.a - 2 * engine::Time::DeltaTime();
  s->color.a = a < 0.01f ? 0 : a;
}
}  // namespace

void ReversalListener::Listen(Geometry::Circle* firstCircle, std::function<void(bool)> onChange) {
  // Dropping the earlier subscription first means one id is enough, and a null circle leaves the
  // listener stopped.
  Stop();
  if (!firstCircle) return;
  _circle = firstCircle;
  _id = firstCircle->OnFirstCircleRotationChange.Add(std::move(onChange));
}

void ReversalListener::Stop() {
  // The Ref reads null once the circle is gone, and then there is nothing to unsubscribe from; a
  // second call does nothing more.
  if (Geometry::Circle* c = _circle.get())
    if (_id >= 0) c->OnFirstCircleRotationChange.Remove(_id);
  _circle = nullptr;
  _id = -1;
}

// ---------------------------------------------------------------- TutorialHand

float TutorialHand::Alpha() const { return AlphaOf(_handSprite); }

void TutorialHand::OnCreate() {
  _handSprite = Owner()->GetComponentInChildren<engine::SpriteRenderer>(true);
  _alpha = 0;
  SetAlpha(_handSprite, 0);
}

void TutorialHand::OnUpdate() {
  Pointer* pointer = Pointer::Instance.get();
  if (!pointer || !_handSprite) return;
  Geometry::Circle* next = _nextCircle.get();
  if (pointer->GameWon) {
    // Nothing is left to show once the level is won: the hand goes at once.
    SetAlpha(_handSprite, 0);
    _alpha = 0;
  } else if (pointer->IsTouchingRope() || (next && next->IsUsed)) {
    FadeAway(_handSprite);
  } else {
    if (_alpha > 0.99f)
      _sign = -1;
    else if (_alpha < 0.01f)
      _sign = 1;
    _alpha = _handSprite->color.a + engine::Time::DeltaTime() * _sign;
    _handSprite->color.a = _alpha;
  }
  Geometry::Circle* first = pointer->FirstCircle();
  if (first && first->Rope) {
    const Geometry::Point& end = first->Rope->P2();
    if (std::isfinite(end.X) && std::isfinite(end.Y)) Owner()->SetPosition({end.X, end.Y, 0});
  }
}

// ---------------------------------------------------------------- MovingTutorialHand

float MovingTutorialHand::Alpha() const { return AlphaOf(HandSprite); }

void MovingTutorialHand::OnCreate() {
  _handState = HandState::FadingIn;
  SetAlpha(HandSprite, 0);
  _rotation = true;
  _active = false;
}

void MovingTutorialHand::OnStart() {
  engine::Ref<MovingTutorialHand> self(this);
  _reversals.Listen(_firstCircle.get(), [self](bool clockwise) {
    if (self) self->OnChange(clockwise);
  });
}

void MovingTutorialHand::OnDestroy() { _reversals.Stop(); }

void MovingTutorialHand::OnChange(bool clockwise) {
  if (engine::SceneObject* pivot = Pivot.get()) {
    engine::Vec3 s = pivot->LocalScale();
    // Mirrors by negating, so a second reversal restores the original side.
    pivot->SetLocalScale({-s.x, s.y, s.z});
  }
  _rotation = clockwise;
}

void MovingTutorialHand::SetActive() {
  Pointer* pointer = Pointer::Instance.get();
  _active = pointer && pointer->IsTouchingRope();
}

void NextMovingTutorialHand::SetActive() {
  Geometry::Circle* previous = _previousCircle.get();
  _active = previous && previous->IsUsed;
}

void MovingTutorialHand::Fade(float delta) {
  if (HandSprite) HandSprite->color.a = engine::Clamp01(HandSprite->color.a + delta);
}

void MovingTutorialHand::KeepUpright() {
  // The fingertip sweeps round the pivot; the hand itself stays upright, as a real
  // finger dragging round a peg does, so it never swings its palm off the screen's
  // edge beside a peg near it. (A mirrored pivot flips the picture, not its turn.)
  engine::SceneObject* pivot = Pivot.get();
  engine::SceneObject* hand = HandSprite ? HandSprite->Owner()->Parent() : nullptr;
  if (!pivot || !hand || hand == pivot) return;
  hand->SetLocalRotation(engine::Quat::Euler(0, 0, -pivot->LocalRotation().ZDegrees()));
}

void MovingTutorialHand::OnUpdate() {
  Pointer* pointer = Pointer::Instance.get();
  if (!pointer || !HandSprite) return;
  SetActive();
  Geometry::Circle* circle = _circle.get();
  if (pointer->GameWon) {
    SetAlpha(HandSprite, 0);  // won: gone at once, not faded through the win
    return;
  }
  if ((circle && circle->IsUsed) || !_active) {
    FadeAway(HandSprite);
    return;
  }
  float dt = engine::Time::DeltaTime();
  float a = HandSprite->color.a + dt;
  HandSprite->color.a = a > 0.99f ? 1 : a;
  engine::SceneObject* pivot = Pivot.get();
  switch (_handState) {
    case HandState::Moving: {
      if (!pivot) break;
      float z = pivot->Rotation().ZDegrees() + (_rotation ? -kSweepSpeed : kSweepSpeed) * dt;
      pivot->SetRotation(engine::Quat::Euler(0, 0, z));
      KeepUpright();
      float angle = std::fmod(pivot->Rotation().ZDegrees() + 360.f, 360.f);
      if ((_rotation && angle < 270) || (!_rotation && angle > 90)) _handState = HandState::FadingOut;
      break;
    }
    case HandState::FadingOut:
      Fade(-3 * dt);
      if (HandSprite->color.a < 0.01f) {
        _handState = HandState::FadingIn;
        if (pivot) pivot->SetRotation(engine::Quat::Euler(0, 0, 0));
        KeepUpright();
      }
      break;
    case HandState::FadingIn:
      Fade(3 * dt);
      if (HandSprite->color.a > 0.99f) _handState = HandState::Moving;
      break;
  }
}

// ---------------------------------------------------------------- TutorialHandSize

float TutorialHandSize::ScaleFor(engine::Vec2 px) {
  if (!(px.x > 0) || !(px.y > 0)) return 1;
  // In units of the authored 9:16 view's width: the board fits that width on a
  // screen of 16:9 or taller and the authored height on a wider one.
  constexpr float kAspect = 16.0f / 9.0f;
  float tallness = std::fmax((px.y / px.x) / kAspect, 1.0f);
  float shortSide = std::fmin(px.x, px.y) / px.y;  // of the screen's height
  return std::fmax(1.0f, shortSide * tallness * kAspect);
}

void TutorialHandSize::Fit() {
  float scale = ScaleFor(GetEngine().ScreenSize());
  if (scale == _scale) return;
  _scale = scale;
  engine::SceneObject* o = Owner();
  engine::Vec3 at = o->LocalPosition();
  o->SetLocalScale({scale, scale, 1});
  o->SetLocalPosition({Tip.x, Tip.y - FingertipFromCentre * scale, at.z});
}
