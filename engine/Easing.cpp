/*
 * Shapes a progress value with a chosen curve, and translates between curves and their text names
 * by searching one table in both directions.
 */
#include "engine/Easing.h"

#include "engine/Math.h"

namespace engine {

namespace {
struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {{Ease::Linear, "linear"},     {Ease::InQuad, "inQuad"},       {Ease::OutQuad, "outQuad"},
                            {Ease::InOutQuad, "inOutQuad"}, {Ease::InCubic, "inCubic"},     {Ease::OutCubic, "outCubic"},
                            {Ease::InOutCubic, "inOutCubic"}, {Ease::OutBack, "outBack"},   {Ease::InBack, "inBack"},
                            {Ease::Step, "step"}};
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    // The halves meet at t = 0.5: 4 * 0.125 and 1 - 4 * 0.125 both give 0.5.
    case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    // u runs from -1 to 0, so t = 0 gives 1 - 2.70158 + 1.70158 = 0 and t = 1 gives 1.
    case Ease::OutBack: { float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; }
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::Step: return t >= 1 ? 1.0f : 0.0f;
  }
  return t;
}

// The match is case-sensitive, and out keeps its old value when no name fits.
bool EaseFromName(const std::string& name, Ease& out) {
  for (const auto& n : kNames)
    if (name == n.name) {
      out = n.ease;
      return true;
    }
  return false;
}

// A value without a table entry reads as "linear".
const char* EaseName(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "linear";
}

}  // namespace engine
