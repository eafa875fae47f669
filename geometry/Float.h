// The two float tolerances of the board.
#pragma once

namespace Geometry {

/// Float comparisons with the tolerances the board relies on.
class Float {
 public:
  Float() = delete;
  /// |a - b| <= 0.1: an absolute tenth of a world unit (or degree, or distance).
  static bool Approximately(float a, float b);
  /// Equal up to a relative 1e-6, with a tiny absolute floor for values near zero.
  static bool RelativelyEqual(float a, float b);
};

}  // namespace Geometry
