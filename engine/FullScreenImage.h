// A picture stretched over the whole screen, drawn after everything the cameras
// drew: fades to black, dimming, and the blend of a second image. Plain colour
// when no image is given.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderers.h"

namespace engine {

/// Covers the screen with an image or a plain colour, alpha blended with tint.
class FullScreenImage : public Component {
 public:
  /// What to show: an image file or a procedural shape; none draws plain tint.
  Sprite image;
  /// Multiplies the image; its alpha is the blend amount.
  Color tint{1, 1, 1, 1};
  /// Images draw in ascending order, over the scene and under nothing else.
  int order = 0;
};

}  // namespace engine
