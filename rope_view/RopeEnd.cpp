#include "rope_view/RopeEnd.h"

#include "board/BoardHooks.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "rope_view/Hand.h"
#include "rope_view/ViewHooks.h"

void RopeEnd::Init(Rope* rope) {
  _rope = rope;
  _circleCollider2D = GetComponent<engine::CircleCollider2D>();
  engine::Camera* cam = BoardHooks::Get().MainCamera();
  // The grab area grows with the view so it stays a finger's width on any level.
  if (_circleCollider2D && cam) _circleCollider2D->SetRadius(cam->orthographicSize * 4 / 10);
  StartRoutine(CreateHandNextFrame());
}

engine::Routine RopeEnd::CreateHandNextFrame() {
  co_await engine::Wait::NextFrame();
  // The level controller swaps a new level in a frame after it has loaded, and
  // only then does the level number name this rope's level.
  auto swapPending = [this] { return ViewHooks::Get().LevelSwapPending(GetScene()); };
  if (swapPending()) co_await engine::Wait::Until([swapPending] { return !swapPending(); });
  if (LevelHasHand(ViewHooks::Get().CurrentLevelIndex())) CreateHand();
}

Hand* RopeEnd::CreateHand() {
  if (_hand) return _hand;
  engine::SceneObject* obj = GetEngine().CreateObject("Hand", GetScene());
  obj->SetParent(Owner(), false);
  obj->SetLocalPosition({0, 0, 0});
  // The picture hangs below and a little right of the end, its fingertip just
  // short of it, so the hand points at the end without covering it.
  engine::SceneObject* picture = GetEngine().CreateObject("HandSprite", GetScene());
  picture->SetParent(obj, false);
  picture->SetLocalPosition({kHandOffset.x, kHandOffset.y, 0});
  auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = ViewHooks::Get().PivotHand();
  sprite->sortingLayer = "UI";
  // The sprite comes first: the hand takes it when it is created.
  _hand = obj->AddComponent<Hand>();
  _hand->Init();
  return _hand;
}

void RopeEnd::DisplayHand() {
  if (_hand) _hand->Display();
}

void RopeEnd::HideHand() {
  if (_hand) _hand->Hide();
}

void RopeEnd::OnUpdate() {
  Pointer* pointer = Pointer::Instance.get();
  if (!_rope || !_rope->IsCurrent() || !pointer || pointer->IsTouchingRope()) {
    _timer = 0;
    HideHand();
    return;
  }
  _timer += engine::Time::DeltaTime();
  if (_timer > kIdleSeconds && !pointer->GameWon) DisplayHand();
}

void RopeEnd::OnLateUpdate() {
  if (!_rope || !_rope->Line().P2) return;
  const Geometry::Point& end = _rope->P2();
  // A far end without a number would poison the grab area's physics body.
  if (end.IsNaN()) return;
  Owner()->SetPosition({end.X, end.Y, 0});
}

RopeEnd* RopeEndOfPiece(const Rope& rope) { return dynamic_cast<RopeEnd*>(rope.GetRopeEnd()); }
