/*
 * Copies the main camera's vignette colour to this object's full-screen image, or transparent
 * black without a camera.
 */
#include "flow/VignetteOverlay.h"

#include "engine/Camera.h"
#include "engine/FullScreenImage.h"
#include "flow/MainCamera.h"

void VignetteOverlay::OnLateUpdate() {
  auto* img = GetComponent<engine::FullScreenImage>();
  engine::Camera* cam = MainCamera::Instance();
  if (img) img->tint = cam ? cam->vignetteColor : engine::Color{0, 0, 0, 0};
}
