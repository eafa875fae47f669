// A fixed rectangular obstacle: the rope can neither cross it nor attach through it.
#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "geometry/Line.h"
#include "geometry/Rectangle.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

/// The outline is built once, at creation, from four corner markers; moving the
/// markers or the wall afterwards does not move its sides.
class Wall : public engine::Component {
 public:
  /// Corner markers, set by the level builder.
  engine::SceneObject* UpperLeftTransform = nullptr;
  engine::SceneObject* UpperRightTransform = nullptr;
  engine::SceneObject* LowerLeftTransform = nullptr;
  engine::SceneObject* LowerRightTransform = nullptr;
  /// The outline, from the markers' world positions at creation.
  Geometry::Rectangle Rectangle;

  const Geometry::PointRef& UpperLeft() const { return Rectangle.UpperLeft(); }
  const Geometry::PointRef& UpperRight() const { return Rectangle.UpperRight(); }
  const Geometry::PointRef& LowerLeft() const { return Rectangle.LowerLeft(); }
  const Geometry::PointRef& LowerRight() const { return Rectangle.LowerRight(); }
  /// Top, bottom, left, right.
  const std::array<Geometry::LineRef, 4>& Lines() const { return Rectangle.Lines; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Routine FadeIn();
  engine::SpriteRenderer* _spriteRenderer = nullptr;
};
