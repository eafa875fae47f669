// The camera that draws the board, for every part that converts screen points:
// the level controller's camera of scene 0, or, in a level started by itself,
// the camera of the first scene controller found (found once, then kept).
#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"

/// On the main camera of scene 0.
class MainCamera : public engine::Component {
 public:
  /// The main camera; null when no scene controller has a camera (a bare test
  /// scene then gets its first camera).
  static engine::Camera* Instance();

  /// Dimming hooks; the picture does not change.
  void GoBlur() {}
  void GoSharp() {}
};
