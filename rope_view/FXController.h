// Rope-cut feedback: a burst where the rope end is clamped and a falling cut piece.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class FXController : public engine::Component {
 public:
  /// Shows the burst at the point (started once, then only moved).
  static void Intersect(engine::Vec2 pointerPointPos);
  static void Disintersect();
  /// A falling piece of rope between two points, pushed by the grab movement.
  static void CreateRopeCut(engine::Vec2 pointerPointPos, engine::Vec2 currentRopePos, engine::Vec2 pointerDelta);
};
