/*
 * Copies a target's position or a parent's colour onto this object every frame. Empty references
 * are skipped, so a Follower without a target stays where it is.
 */
#include "rope_view/Follower.h"

#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/ui/Widgets.h"

void Follower::OnLateUpdate() {
  if (engine::SceneObject* t = Target.get()) Owner()->SetPosition(t->Position());
}

void TransparentFollower::OnCreate() {
  engine::SceneObject* parent = Owner()->Parent();
  _parentImage = parent ? parent->GetComponent<engine::UIGraphic>() : nullptr;
  _selfImage = GetComponent<engine::UIGraphic>();
  _parentSprite = parent ? parent->GetComponent<engine::Renderer>() : nullptr;
  _selfSprite = GetComponent<engine::Renderer>();
  // With nothing to draw there is nothing to hide, so no routine is started.
  if (_selfImage || _selfSprite) {
    SetShown(false);
    StartRoutine(ShowLater());
  }
}

void TransparentFollower::SetShown(bool shown) {
  if (_selfImage) _selfImage->SetEnabled(shown);
  if (_selfSprite) _selfSprite->SetEnabled(shown);
}

engine::Routine TransparentFollower::ShowLater() {
  co_await engine::Wait::Seconds(kShowDelay);
  SetShown(true);
}

void TransparentFollower::OnUpdate() {
  // The whole colour is copied, alpha included, and only between like kinds: graphic to graphic,
  // renderer to renderer.
  if (_selfImage && _parentImage) _selfImage->color = _parentImage->color;
  if (_selfSprite && _parentSprite) _selfSprite->color = _parentSprite->color;
}
