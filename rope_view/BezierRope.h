// Draws one rope piece as a quadratic curve whose middle control point is a
// small physics body hung between the two ends on springs.
#pragma once
#include <array>
#include <vector>

#include "board/BoardViews.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "rope_view/BezierHandle.h"

namespace engine {
class LineRenderer;
}

class BezierControlPoint;

/// The curve of one rope piece, on a copy of the "BezierRope" template (BezierRopeTemplate.h).
class Rope;

class BezierRope : public engine::Component, public RopeCurveView {
 public:
  static constexpr int BEZIER_ITERATION = 20;
  /// Below this distance between the ends the piece is drawn straight.
  static constexpr float kStraightBelow = 1;
  using Bezier = BezierHandle::Bezier;

  /// [0] the start of the piece, [1] its end; set by the template.
  std::array<BezierControlPoint*, 2> ControlPoints{};
  /// The middle control point; set by the template.
  BezierHandle* Handle = nullptr;

  /// Ends at p0 and p1, the handle midway.
  void InitRope(engine::Vec3 p0, engine::Vec3 p1) override;
  /// Ends at p0 and p1; the handle follows on its springs (slack).
  void UpdateRope(engine::Vec3 p0, engine::Vec3 p1) override;
  /// Ends at p0 and p1 and the handle back at the midpoint (taut).
  void UpdateAttachedRope(engine::Vec3 p0, engine::Vec3 p1) override;
  /// Shows the polyline and keeps it up to date; nothing if already active.
  void EnableRope() override;
  /// Hides the polyline and stops the handle; nothing if already inactive.
  void DisableRope() override;
  bool IsActive = false;

  /// Both ends fall freely (a cut piece).
  void DetachToPhysics();
  /// End [1] becomes dynamic.
  void SwitchToPhysics();
  /// End [1] becomes kinematic again.
  void SwitchToSimulated();

  /// The piece is drawn as part of the whole rope's cord (RopeCord): its own
  /// polyline stays hidden while it is shown, showing and hiding still count.
  void SetInCord(bool inCord);
  bool InCord() const { return _inCord; }
  /// The points the piece is drawn with now: BEZIER_ITERATION + 1 of them, straight
  /// below kStraightBelow, else the curve (as OnLateUpdate draws them).
  void SamplePoints(std::vector<engine::Vec3>& out) const;

  /// A point of the curve through end 0, the handle and end 1.
  engine::Vec3 GetPoint(float t) const;
  /// A point of the straight line between the ends.
  engine::Vec3 GetPointStraight(float t) const;
  /// Distance between the two ends.
  float EndDistance() const;
  engine::LineRenderer* GetLineRenderer() const { return _lineRenderer; }

  void OnCreate() override;
  /// Redraws the polyline from the control points (after the frame's updates).
  void OnLateUpdate() override;

 private:
  void SetEnds(engine::Vec3 p0, engine::Vec3 p1);
  void SetEndDynamic(int index, bool dynamic);

  void ShowOwnLine();

  engine::LineRenderer* _lineRenderer = nullptr;
  std::vector<engine::Vec3> _positions;
  bool _inCord = false;
};

/// The curve drawing a rope piece, or null before the piece first shows.
BezierRope* BezierRopeOf(const Rope& rope);

