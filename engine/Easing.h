// Easing curves for tweens and animation keys: named shapes from 0 at t = 0 to
// 1 at t = 1 (the "back" ones overshoot once).
#pragma once
#include <string>

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InBack, Step };

/// The eased value of t, t clamped to [0, 1]. Step holds 0 until t reaches 1.
float EaseValue(Ease ease, float t);

/// "linear", "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic",
/// "inOutCubic", "outBack", "inBack", "step". False for any other name.
bool EaseFromName(const std::string& name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
