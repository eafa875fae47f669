// The whole rope drawn as one cord: from where it leaves the first peg, along
// every straight piece and round the arc it wraps on each peg, to the free end
// (and, once the level is won, round the first peg back to its start). One
// polyline, so the pieces meet with no gap, overlap or seam. The arcs are only
// drawn: the board's rules and the rope-length meter count straight pieces only.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class LineRenderer;
}
class BezierRope;
class Pointer;
namespace Geometry {
class Circle;
}

/// On the pointer's object, beside the Pointer whose chain it draws, with the
/// LineRenderer it draws into.
class RopeCord : public engine::Component {
 public:
  /// The rope's look: cream on the dark board, 0.15 units wide, over the pegs.
  static constexpr engine::Color kColor{0.96f, 0.91f, 0.80f, 1};
  static constexpr float kWidth = 0.15f;
  /// Arcs keep their chords this close to the circle (world units).
  static constexpr float kArcTolerance = 0.002f;

  /// Points of the arc round `center` from `from` to `to` turning the rope's way
  /// (clockwise with y up when `clockwise`), both ends included, on the circle of
  /// `radius`. An arc that is all but a full turn counts as none: it is the same
  /// point seen through rounding. Appends to `out`.
  static void AppendArc(engine::Vec2 center, float radius, bool clockwise, engine::Vec2 from, engine::Vec2 to,
                        std::vector<engine::Vec3>& out);

  /// The cord's points now; true when it closes on itself (a won level).
  bool BuildPoints(std::vector<engine::Vec3>& out);

  engine::LineRenderer* GetLineRenderer() const { return _line; }

  void OnCreate() override;
  /// Redraws the cord after the frame's updates, when every piece has moved.
  void OnLateUpdate() override;

 private:
  BezierRope* Piece(Geometry::Circle* c) const;

  engine::LineRenderer* _line = nullptr;
  Pointer* _pointer = nullptr;
  std::vector<engine::Vec3> _points;
  std::vector<engine::Vec3> _piece;
};

/// Puts a cord with its polyline on the pointer's object.
void AddRopeCord(engine::SceneObject& pointerObject);
