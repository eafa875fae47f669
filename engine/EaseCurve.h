// An easing curve made of keyframes with tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys; flat before the first key and after
// the last. Curves may overshoot (a key above 1), so callers do not clamp.
#pragma once
#include <vector>

/// One key: at time, the curve has value and these slopes on either side.
struct EaseKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A curve of keys sorted by time.
class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<EaseKey> keys);

  /// (0, 0) to (1, 1) with zero slope at both ends: 3x^2 - 2x^3.
  static EaseCurve EaseInOut();
  /// (0, 0) to (1, 1), straight.
  static EaseCurve Linear();

  /// The curve at t; 0 for a curve with no keys.
  float Evaluate(float t) const;
  const std::vector<EaseKey>& Keys() const { return keys_; }

 private:
  std::vector<EaseKey> keys_;
};
