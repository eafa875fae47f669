// The camera that draws the board, for every part that converts screen points.
#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"

class MainCamera : public engine::Component {
 public:
  /// The main camera; until the level controller exists, the first camera found.
  static engine::Camera* Instance();
};
