// Point comparison for the geometry tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Point.h"

/// Null points must match exactly; real points within `tolerance` per coordinate.
inline void ExpectPoint(const Geometry::Point& actual, const Geometry::Point& expected, float tolerance = 1e-4f) {
  EXPECT_EQ(actual.IsNull, expected.IsNull) << "at (" << actual.X << ", " << actual.Y << ")";
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

/// Shorthand for a table's null entry.
inline const Geometry::Point kNone = Geometry::Point::Null();
