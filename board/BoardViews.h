// What the board drives of the pieces that draw it, as small interfaces the
// views (rope_view/) implement. The board finds them as components on the
// objects its templates make; it never names the drawing classes.
#pragma once
#include "engine/Math.h"

class Rope;

/// The drawn curve of a rope piece.
class RopeCurveView {
 public:
  virtual ~RopeCurveView() = default;
  /// Makes the curve between two points (slack, as a fresh piece hangs).
  virtual void InitRope(engine::Vec3 p0, engine::Vec3 p1) = 0;
  /// Moves the ends of the shown curve.
  virtual void UpdateRope(engine::Vec3 p0, engine::Vec3 p1) = 0;
  /// Pulls the curve taut between the ends (the piece was just wrapped).
  virtual void UpdateAttachedRope(engine::Vec3 p0, engine::Vec3 p1) = 0;
  virtual void EnableRope() = 0;
  virtual void DisableRope() = 0;
};

/// The grab area at a rope piece's free end.
class RopeEndView {
 public:
  virtual ~RopeEndView() = default;
  virtual void Init(Rope* rope) = 0;
};

/// A peg's aura, pulsed when the rope wraps the peg.
class PegAuraView {
 public:
  virtual ~PegAuraView() = default;
  virtual void Pulse() = 0;
  /// The pulse of a solid peg with siblings: inwards.
  virtual void PulseInside() = 0;
};

/// The mark the board keeps at the rope's free end.
class RopeIndicatorView {
 public:
  virtual ~RopeIndicatorView() = default;
};
