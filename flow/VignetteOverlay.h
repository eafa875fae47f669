// Draws the main camera's vignette colour as a soft frame around the screen:
// clear in the middle, the colour towards the edges. Invisible while the
// colour's alpha is 0 (every frame but those of the win pulse).
#pragma once
#include "engine/Component.h"

class VignetteOverlay : public engine::Component {
 public:
  /// After the frame's updates, so the pulse of this frame is what is drawn.
  void OnLateUpdate() override;
};
