#include "flow/MainCamera.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowRun.h"
#include "flow/MultiSceneController.h"

namespace {
// Kept while no level controller exists; a Ref, so a controller that went with
// its scene is looked up again instead of read after it died.
engine::Ref<MultiSceneController>& Cached() { return FlowRun::Current().cameraController; }
}  // namespace

engine::Camera* MainCamera::Instance() {
  if (BaseSceneController::Instance && BaseSceneController::Instance->SceneCamera)
    return BaseSceneController::Instance->SceneCamera;
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (!Cached()) Cached() = e->FindObjectOfType<MultiSceneController>();
  if (Cached() && Cached()->SceneCamera) return Cached()->SceneCamera;
  if (auto* m = e->FindObjectOfType<MainCamera>()) return m->GetComponent<engine::Camera>();
  return e->FindObjectOfType<engine::Camera>();
}
