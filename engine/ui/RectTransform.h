// Anchored rectangles: where a widget sits inside its parent rectangle (the
// nearest parent object with a RectTransform, else its Canvas). Layout is in
// canvas units, y up from the bottom-left, as in the input scripts.
//
// The rectangle follows the parent as the anchors say: with anchorMin ==
// anchorMax the widget keeps sizeDelta and sits anchoredPosition away from that
// anchor point; with anchors apart on an axis it stretches with the parent,
// sizeDelta adding to the stretched size. The pivot is the point (0..1 of the
// rectangle) that anchoredPosition places and that scale and rotation turn about.
//
// offset, scale, rotation and alpha sit on top of the layout; animators write
// them, so a clip can move a widget without knowing where it was placed.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

/// A rectangle: lower-left corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  /// Added to anchoredPosition (canvas units); moves the children too.
  Vec2 offset;
  /// About the pivot, applied to this widget and its children.
  Vec2 scale{1, 1};
  /// Degrees counter-clockwise about the pivot.
  float rotation = 0;
  /// Multiplies the alpha of this widget and every widget below it.
  float alpha = 1;

  /// Fixed size at one anchor point (anchors, pivot and position in one call).
  void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size);
  /// Stretches over the parent with these insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// The canvas this widget belongs to (the nearest one above), or null.
  Canvas* GetCanvas() const;
  /// The rectangle in canvas units, offset included, before scale and rotation.
  Rect LayoutRect() const;
  /// The drawn rectangle in screen pixels, y up: centre, size (scales included)
  /// and rotation in degrees counter-clockwise.
  struct Placement {
    Vec2 center;
    Vec2 size;
    float rotation = 0;
    /// The scale of the whole chain of parents, this one included.
    Vec2 scale{1, 1};
  };
  Placement ScreenPlacement() const;
  /// A point of the layout (canvas units) as drawn on screen (pixels, y up).
  Vec2 LayoutToScreen(Vec2 canvasPoint) const;
  /// Axis-aligned bounds of the drawn rectangle in screen pixels, y up.
  Rect ScreenRect() const;
  /// The screen point (pixels, y up) falls inside the drawn rectangle.
  bool ContainsScreenPoint(Vec2 px) const;
  /// alpha multiplied up to the canvas.
  float GroupAlpha() const;

  /// The RectTransform of the parent object, or null.
  RectTransform* ParentRect() const;
};

}  // namespace engine
