/*
 * Builds interface objects in two layers. Node creates an object in the builder's scene and places
 * its rect transform, and Box, Fill, Label, Icon and TouchArea all get their objects through it.
 * Image, Text and Animate then add one component to an object that already exists, and hand it
 * back for further changes.
 */
#include "ui/WidgetBuilder.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "ui/InterfaceStyle.h"

using engine::SceneObject;
using engine::Vec2;

WidgetBuilder::WidgetBuilder(engine::Engine& e, engine::Scene& scene)
    : WidgetBuilder(e, scene, InterfaceStyle::FontPath()) {}

// The engine and scene are kept as references, so both must outlive the builder.
WidgetBuilder::WidgetBuilder(engine::Engine& e, engine::Scene& scene, std::string fontPath)
    : e_(e), scene_(scene), font_(std::move(fontPath)) {}

SceneObject* WidgetBuilder::Node(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                                 Vec2 size) {
  SceneObject* o = e_.CreateObject(name, &scene_);
  if (parent) o->SetParent(parent, false);
  o->AddComponent<engine::RectTransform>()->Place(anchor, pivot, pos, size);
  return o;
}

SceneObject* WidgetBuilder::Box(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
  // Anchor and pivot are both the middle, so pos runs from centre to centre: {0, 50} moves the box
  // 50 along y whatever its size.
  return Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

SceneObject* WidgetBuilder::Fill(const std::string& name, SceneObject* parent) {
  // The zero size is only a start; without Stretch the object would stay a point at the parent's
  // centre.
  SceneObject* o = Box(name, parent, {0, 0}, {0, 0});
  o->GetComponent<engine::RectTransform>()->Stretch();
  return o;
}

engine::UIImage* WidgetBuilder::Image(SceneObject* o, engine::Color c, engine::Sprite sprite, bool touch) {
  auto* img = o->AddComponent<engine::UIImage>();
  img->color = c;
  img->sprite = sprite;
  img->raycastTarget = touch;
  return img;
}

engine::UIImage* WidgetBuilder::Shape(SceneObject* o, engine::ShapeKind kind, engine::Color c, float corner) {
  engine::ShapeDesc d;
  d.kind = kind;
  d.cornerRadius = corner;
  // Touch is passed explicitly because Image leaves it off by default.
  return Image(o, c, engine::Sprite::Shape(d), true);
}

engine::UIText* WidgetBuilder::Text(SceneObject* o, const std::string& text, float size, engine::Color c,
                                    engine::UIText::HAlign align) {
  auto* t = o->AddComponent<engine::UIText>();
  t->text = text;
  // One builder sets one font; a text in another font needs a second builder.
  t->fontPath = font_;
  t->fontSize = size;
  t->color = c;
  t->hAlign = align;
  return t;
}

engine::UIText* WidgetBuilder::Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                                     const std::string& text, float fontSize, engine::Color c,
                                     engine::UIText::HAlign align) {
  return Text(Box(name, parent, pos, size), text, fontSize, c, align);
}

SceneObject* WidgetBuilder::Icon(SceneObject* parent, const std::string& icon, float size, engine::Color c,
                                 const std::string& name) {
  SceneObject* o = Box(name, parent, {0, 0}, {size, size});
  // Touch stays off, so an icon drawn over a button does not take its presses.
  Image(o, c, engine::Sprite::Image(InterfaceStyle::Icon(icon)));
  return o;
}

engine::UIButton* WidgetBuilder::TouchArea(const std::string& name, SceneObject* parent, engine::UIGraphic* look) {
  SceneObject* o = Fill(name, parent);
  // Alpha 0 hides the image, but it must exist as the raycast target that receives the touches.
  Image(o, {1, 1, 1, 0}, {}, true);
  auto* b = o->AddComponent<engine::UIButton>();
  b->targetGraphic = look;
  return b;
}

engine::Animator* WidgetBuilder::Animate(SceneObject* o, const std::string& file) {
  auto* a = o->AddComponent<engine::Animator>();
  a->Load(InterfaceStyle::AnimatorFile(file));
  return a;
}
