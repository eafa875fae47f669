/*
 * Turns the loading icon while the panel is up and gives other code a static way to fade the panel
 * out.
 */
#include "ui/AsyncWaitCanvasController.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

void AsyncWaitCanvasController::OnCreate() {
  _instance = this;
  _isLoading = false;
}

void AsyncWaitCanvasController::CloseAsyncWait() {
  if (_instance) _instance->FadeOut();
}

void AsyncWaitCanvasController::OnUpdate() {
  if (!_isLoading || !LoadingIconGameObject) return;
  // Scaled by frame time, so the speed is independent of frame rate: a 0.05 s frame adds 8
  // degrees.
  if (auto* r = LoadingIconGameObject->GetComponent<engine::RectTransform>())
    r->rotation += engine::Time::DeltaTime() * kSpinDegreesPerSecond;
}

void AsyncWaitCanvasController::OnHidden() {
  // Upright again for the next time it shows.
  if (LoadingIconGameObject)
    if (auto* r = LoadingIconGameObject->GetComponent<engine::RectTransform>()) r->rotation = 0;
  _isLoading = false;
}
