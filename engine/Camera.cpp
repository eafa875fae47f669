/*
 * Converts between screen pixels and world points for a view centred on the camera's object, going
 * through coordinates that run from -1 to 1 across the screen. The member conversions pass the
 * current screen size, the owner's position and orthographicSize to the static ones.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"

namespace engine {

Vec2 Camera::ScreenSize() const {
  if (Owner()) return GetEngine().ScreenSize();
  auto* e = Engine::Current();
  return e ? e->ScreenSize() : Vec2{540, 960};
}

float Camera::Aspect() const {
  Vec2 s = ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec3 Camera::ScreenToWorld(Vec2 px, Vec2 screen, Vec3 cam, float halfHeight) {
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  // On a screen 540 wide, pixel 405 gives 405 / 540 * 2 - 1 = 0.5, half way to the right edge.
  float nx = screen.x > 0 ? px.x / screen.x * 2 - 1 : 0;
  float ny = screen.y > 0 ? px.y / screen.y * 2 - 1 : 0;
  return {cam.x + nx * halfHeight * aspect, cam.y + ny * halfHeight, 0};
}

Vec2 Camera::WorldToScreen(Vec3 w, Vec2 screen, Vec3 cam, float halfHeight) {
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  float nx = (w.x - cam.x) / (halfHeight * aspect);
  float ny = (w.y - cam.y) / halfHeight;
  return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
  return ScreenToWorld(px, ScreenSize(), Owner()->Position(), orthographicSize);
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreen(world, ScreenSize(), Owner()->Position(), orthographicSize);
}

}  // namespace engine
