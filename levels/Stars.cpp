#include "levels/Stars.h"

#include <cmath>

int Stars::ForRope(float ropeLength, float par) {
  if (!std::isfinite(par) || par <= 0) return 0;
  if (!std::isfinite(ropeLength) || ropeLength <= 0) return 0;
  // In double: a rope at par within float error must not slip to two stars.
  const double ratio = static_cast<double>(ropeLength) / static_cast<double>(par);
  if (ratio <= kThreeStarRatio) return 3;
  if (ratio <= kTwoStarRatio) return 2;
  return 1;
}
