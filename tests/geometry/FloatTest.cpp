/*
 * Pins two float comparisons with tables of pairs: one uses a fixed tolerance, the other a
 * tolerance that grows with the values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "geometry/Float.h"

using Geometry::Float;

TEST(GeometryFloat, ApproximatelyIsAnAbsoluteTenth) {
  struct Case { float a, b; bool near; };
  const Case cases[] = {
      {1.0f, 1.05f, true}, {1.0f, 1.2f, false}, {0, 0, true},        {-0.05f, 0.05f, true},
      {100, 100.09f, true}, {100, 100.2f, false}, {1e6f, 1e6f + 1, false}, {1.0f, 0.95f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Float::Approximately(c.a, c.b), c.near) << c.a << " vs " << c.b;
}

TEST(GeometryFloat, RelativelyEqualScalesWithMagnitude) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { float a, b; bool equal; };
  // 1e6 and 1e6 + 0.5 count as equal here. Near zero the tolerance shrinks away, so 0 and 1e-30
  // differ, and NaN does not equal itself.
  const Case cases[] = {
      {1, 1, true},          {1, 1.0000001f, true}, {1, 1.00001f, false},   {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2, false}, {0, 0, true},        {0, 1e-30f, false},     {nan, nan, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Float::RelativelyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}
