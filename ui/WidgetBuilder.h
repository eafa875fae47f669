// The small steps every interface layout is built from: objects with a rect
// transform under a parent, and the image, text, touch area and animator put on them.
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Animator;
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class WidgetBuilder {
 public:
  /// Texts are set in the interface's font, or in `fontPath`.
  WidgetBuilder(engine::Engine& e, engine::Scene& scene);
  WidgetBuilder(engine::Engine& e, engine::Scene& scene, std::string fontPath);

  /// A child of `parent` (a root when null): its `pivot` sits at `pos` from `anchor`.
  engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size);
  /// A fixed-size rectangle offset from the centre of its parent.
  engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos, engine::Vec2 size);
  /// Stretched over the whole of its parent.
  engine::SceneObject* Fill(const std::string& name, engine::SceneObject* parent);

  /// An image that takes touches only when `touch` is set.
  engine::UIImage* Image(engine::SceneObject* o, engine::Color c, engine::Sprite sprite = {}, bool touch = false);
  /// An image of a procedural shape at the shape textures' usual size; it takes touches, so
  /// nothing under a card or a button gets them.
  engine::UIImage* Shape(engine::SceneObject* o, engine::ShapeKind kind, engine::Color c, float corner = 0.2f);
  engine::UIText* Text(engine::SceneObject* o, const std::string& text, float size, engine::Color c,
                       engine::UIText::HAlign align = engine::UIText::HAlign::Center);
  /// A text in a centred box of its own under `parent`.
  engine::UIText* Label(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos, engine::Vec2 size,
                        const std::string& text, float fontSize, engine::Color c,
                        engine::UIText::HAlign align = engine::UIText::HAlign::Center);
  /// The interface icon `icon` in a `size` square centred in `parent`.
  engine::SceneObject* Icon(engine::SceneObject* parent, const std::string& icon, float size, engine::Color c,
                            const std::string& name = "Icon");
  /// An invisible area over the whole of `parent` that takes touches and shows the press on `look`.
  engine::UIButton* TouchArea(const std::string& name, engine::SceneObject* parent, engine::UIGraphic* look);
  /// The animator of `<assets>/ui/animators/<file>.json`.
  engine::Animator* Animate(engine::SceneObject* o, const std::string& file);

 private:
  engine::Engine& e_;
  engine::Scene& scene_;
  std::string font_;
};
