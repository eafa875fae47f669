/*
 * Keys are sorted once on construction, so Evaluate can scan for the two around t and blend them.
 */
#include "engine/EaseCurve.h"

#include <algorithm>

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::EaseInOut() { return EaseCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

EaseCurve EaseCurve::Linear() { return EaseCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

float EaseCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  size_t i = 1;
  while (keys_[i].time < t) ++i;
  const EaseKey& a = keys_[i - 1];
  const EaseKey& b = keys_[i];
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so span scales them to s. EaseInOut at 0.25 has flat
  // tangents and gives h01 = -0.03125 + 0.1875 = 0.15625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
