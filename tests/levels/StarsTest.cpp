// The star rule: a won rope against the level's par.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "levels/Stars.h"

// Both limits belong to the better rating: for a par of 8, three stars reach up to 8.24 and two up
// to 9.2. A par or rope that is zero, negative or not finite earns nothing.
TEST(Stars, ThreeNearParTwoWithinFifteenPercentOneBeyondAndNoneWithoutARealMeasure) {
  // NaN compares false with everything and infinity is greater than zero, so a plain sign check
  // can miss them; each has its own row.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A par of 8 is a power of two, so multiplying by it adds no rounding and the rows at a limit
  // hit it exactly.
  struct Case {
    float rope, par;
    int stars;
    const char* why;
  } cases[] = {
      {8.0f, 8.0f, 3, "at par"},
      {20.601688f, 20.602f, 3, "a drag round the par order, a hair under the file's rounded par"},
      {20.602f * 1.0001f, 20.602f, 3, "float error over par"},
      {8.0f * 1.03f, 8.0f, 3, "exactly at the three-star line"},
      {8.0f * 1.031f, 8.0f, 2, "just over it"},
      {8.0f * 1.15f, 8.0f, 2, "exactly at the two-star line"},
      {8.0f * 1.151f, 8.0f, 1, "just over it"},
      {80.0f, 8.0f, 1, "any longer win still earns one"},
      {4.0f, 8.0f, 3, "shorter than par (a par not quite the least) is no worse than par"},
      {8.0f, -1.0f, 0, "a level with no par"},
      {8.0f, 0.0f, 0, "a par of 0"},
      {8.0f, nan, 0, "a par that is no number"},
      {0.0f, 8.0f, 0, "a rope of no length"},
      {-3.0f, 8.0f, 0, "a negative length"},
      {nan, 8.0f, 0, "a length that is no number"},
      {inf, 8.0f, 0, "an endless length"},
  };
  for (const Case& c : cases) EXPECT_EQ(Stars::ForRope(c.rope, c.par), c.stars) << c.why << ": " << c.rope << " / " << c.par;
}
