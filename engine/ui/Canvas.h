// A canvas: the root of an interface tree drawn in screen space above the
// world. Its children are laid out on a reference size (1080 x 1920 by
// default) and scaled to the window so that the whole reference fits: an
// upright phone gets extra height, a landscape window extra width, and
// anchored rectangles spread into that room.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ScreenOverlay.h"

namespace engine {

class RenderBackend;
class UIGraphic;

class Canvas : public Component, public ScreenOverlay {
 public:
  /// The size layouts are authored for, in canvas units.
  Vec2 referenceSize{1080, 1920};
  /// Canvases and full-screen images draw in ascending order, after the world;
  /// at equal order full-screen images go first.
  int sortOrder = 0;

  /// Screen pixels per canvas unit: the largest scale at which the reference fits.
  float ScaleFactor() const;
  /// The whole screen in canvas units (at least the reference size).
  Vec2 Size() const;

  /// Active, enabled graphics in drawing order: depth first, children in order.
  std::vector<UIGraphic*> Graphics() const;
  /// Draws the graphics (the engine does it in the draw step).
  void Draw(RenderBackend& backend) const;

  int OverlayOrder() const override { return sortOrder; }
  void DrawOverlay(RenderBackend& backend) const override { Draw(backend); }
};

/// Active canvases in drawing order (sortOrder, then creation).
std::vector<Canvas*> CanvasesInOrder(const class Engine& engine);

}  // namespace engine
