/*
 * Marks its object as kept at start and listens for scene loads while enabled; a main menu load
 * then deactivates the object unless its name exempts it.
 */
#include "flow/Indestructible.h"

#include "engine/Engine.h"

void Indestructible::OnEnable() {
  // The handler holds a weak reference, so a call after this component is gone does nothing.
  engine::Ref<Indestructible> self(this);
  _subscription = GetEngine().SceneLoaded.Add([self](engine::Scene* scene, engine::LoadSceneMode) {
    if (self) self->SceneLoaded(scene);
  });
}

void Indestructible::OnDisable() {
  if (_subscription) GetEngine().SceneLoaded.Remove(_subscription);
  // Zero means not subscribed, so a second disable removes nothing.
  _subscription = 0;
}

void Indestructible::OnStart() { GetEngine().DontDestroyOnLoad(Owner()); }

void Indestructible::SceneLoaded(engine::Scene* scene) {
  if (Owner()->Name() != kEventSystemName && scene && scene->Name() == kMainMenuScene) Owner()->SetActive(false);
}
