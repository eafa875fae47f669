#include "rope_view/Follower.h"

#include "engine/Renderers.h"
#include "engine/SceneObject.h"

void Follower::OnLateUpdate() {
  if (engine::SceneObject* t = Target.get()) Owner()->SetPosition(t->Position());
}

void TransparentFollower::OnCreate() {
  engine::SceneObject* parent = Owner()->Parent();
  _parentImage = parent ? parent->GetComponent<engine::Renderer>() : nullptr;
  _selfImage = GetComponent<engine::Renderer>();
  if (_selfImage) {
    _selfImage->SetEnabled(false);
    StartRoutine(ShowLater());
  }
}

engine::Routine TransparentFollower::ShowLater() {
  co_await engine::Wait::Seconds(kShowDelay);
  if (_selfImage) _selfImage->SetEnabled(true);
}

void TransparentFollower::OnUpdate() {
  if (_selfImage && _parentImage) _selfImage->color = _parentImage->color;
}
