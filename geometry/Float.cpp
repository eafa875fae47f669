/*
 * Compares floats by absolute or relative tolerance.
 */
#include "geometry/Float.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Geometry {

bool Float::Approximately(float a, float b) { return std::fabs(a - b) <= 0.1f; }

bool Float::RelativelyEqual(float a, float b) {
  // The comparison is strict, so without this floor two zeros would come out unequal.
  constexpr float kFloor = 8.f * std::numeric_limits<float>::denorm_min();
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(0.000001f * scale, kFloor);
}

}  // namespace Geometry
