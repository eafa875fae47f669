// The orthographic camera: position from its object, half-height of the view,
// conversions between screen pixels (y up from the bottom-left) and world points
// for any window size.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = true;
  /// Half the height of the view in world units.
  float orthographicSize = 5;
  float fieldOfView = 60;
  Color background{0, 0, 0, 1};
  /// Cameras draw in ascending depth; only the lowest clears.
  int depth = 0;
  /// The bloom switch of the renderer, and its vignette colour.
  bool bloom = false;
  Color vignetteColor{0, 0, 0, 0};

  /// World point under a screen pixel (z of the camera plane is 0).
  Vec3 ScreenToWorldPoint(Vec2 screenPx) const;
  /// Screen pixel (y up) of a world point.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// Same with an explicit screen size, for code that has no running engine.
  static Vec3 ScreenToWorld(Vec2 screenPx, Vec2 screenSize, Vec3 camPos, float halfHeight);
  static Vec2 WorldToScreen(Vec3 world, Vec2 screenSize, Vec3 camPos, float halfHeight);
  Vec2 ScreenSize() const;
  float Aspect() const;
  float HalfWidth() const { return orthographicSize * Aspect(); }
};

}  // namespace engine
