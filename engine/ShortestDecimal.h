// Floats written to JSON as the shortest decimal that reads back as the same
// float, so files show 1.3 rather than 1.2999999523162842.
#pragma once
#include <cstdio>
#include <cstdlib>

/// The double nearest to the shortest decimal (6 to 9 digits) that names f exactly.
inline double ShortestDecimal(float f) {
  char buf[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    double d = std::strtod(buf, nullptr);
    if (static_cast<float>(d) == f) return d;
  }
  return f;
}
