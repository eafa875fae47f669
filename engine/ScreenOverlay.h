// Something drawn over the world in screen space. The core draws overlays in
// one order with the full-screen images without knowing what they are: the
// interface toolkit's canvases (engine/ui/) are overlays.
#pragma once

namespace engine {

class RenderBackend;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  /// Overlays and full-screen images draw in ascending order, after the world;
  /// at equal order full-screen images go first.
  virtual int OverlayOrder() const = 0;
  virtual void DrawOverlay(RenderBackend& backend) const = 0;
};

}  // namespace engine
