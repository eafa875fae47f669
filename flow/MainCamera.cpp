#include "flow/MainCamera.h"

#include "engine/Engine.h"

engine::Camera* MainCamera::Instance() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* m = e->FindObjectOfType<MainCamera>()) return m->GetComponent<engine::Camera>();
  return e->FindObjectOfType<engine::Camera>();
}
