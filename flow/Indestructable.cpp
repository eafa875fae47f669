/*
 * Subscribes to scene loads while enabled and moves its object out of the scene's lifetime at
 * start. The callback holds a Ref, so a load after the component is gone does nothing.
 */
#include "flow/Indestructable.h"

#include "engine/Engine.h"

void Indestructable::OnEnable() {
  engine::Ref<Indestructable> self(this);
  _subscription = GetEngine().SceneLoaded.Add([self](engine::Scene* scene, engine::LoadSceneMode) {
    if (self) self->SceneLoaded(scene);
  });
}

void Indestructable::OnDisable() {
  if (_subscription) GetEngine().SceneLoaded.Remove(_subscription);
  // Zero means not subscribed.
  _subscription = 0;
}

void Indestructable::OnStart() { GetEngine().DontDestroyOnLoad(Owner()); }

void Indestructable::SceneLoaded(engine::Scene* scene) {
  if (Owner()->Name() != kEventSystemName && scene && scene->Name() == kMainMenuScene) Owner()->SetActive(false);
}
