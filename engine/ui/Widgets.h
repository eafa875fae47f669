// Interface widgets on RectTransforms: images, text lines and buttons. A
// canvas draws its graphics depth first in child order, so later siblings are
// on top; the topmost graphic that takes touches (raycastTarget) under a touch
// gets it, and a touch a widget took never reaches the board.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/TextTexture.h"

namespace engine {

class RenderBackend;
class RectTransform;

/// Something a canvas draws. Needs a RectTransform on its object.
class UIGraphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// The touch-taking switch: this graphic takes touches that land on it.
  bool raycastTarget = true;

  RectTransform* GetRectTransform() const;
  /// color.a times the group alphas above it.
  float EffectiveAlpha() const;
  /// The colour drawn this frame: colour, press tint and group alpha.
  Color DrawColor() const;
  /// Set by a pressed button; multiplies the colour while drawing.
  Color pressTint{1, 1, 1, 1};

  virtual void Draw(RenderBackend& backend, float canvasScale, float screenHeight) = 0;
};

/// A rectangle filled with a procedural shape, a PNG image, or plain colour.
class UIImage : public UIGraphic {
 public:
  /// Kind::None draws plain colour; a rounded rectangle keeps round corners at
  /// any size (its texture follows the rectangle); sprite.size is unused.
  Sprite sprite;
  /// Images keep their width to height ratio inside the rectangle.
  bool preserveAspect = false;
  void Draw(RenderBackend& backend, float canvasScale, float screenHeight) override;
};

/// One line of text in the shipped TrueType font, placed in its rectangle by
/// the alignment. Rasterised at the screen's scale, so it stays sharp at any size.
class UIText : public UIGraphic {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Bottom, Middle, Top };
  UIText() { raycastTarget = false; }

  std::string text;
  std::string fontPath;
  /// Line height in canvas units.
  float fontSize = 48;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;

  void Draw(RenderBackend& backend, float canvasScale, float screenHeight) override;
  void OnDestroy() override;
  /// The size of the line as last drawn, in canvas units ((0, 0) before a draw):
  /// what layouts check against their boxes.
  Vec2 InkSize() const { return inkSize_; }

 private:
  TextTexture texture_;
  Vec2 inkSize_;
};

/// Clicks: a touch that begins and ends on the button while it is interactable.
/// While held, the target graphic is drawn with pressedTint.
class UIButton : public Component {
 public:
  bool interactable = true;
  /// The graphic that shows the press; null means the graphic on this object.
  UIGraphic* targetGraphic = nullptr;
  Color pressedTint{0.72f, 0.72f, 0.72f, 1};
  Event<> onClick;

  /// A touch is held on the button now.
  bool IsPressed() const { return pressed_; }
  /// Runs the click handlers as a tap would (interactable or not).
  void Click() { onClick.Raise(); }
  UIGraphic* Target() const;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void SetPressed(bool pressed, bool over);
  bool pressed_ = false;
};

}  // namespace engine
