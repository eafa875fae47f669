// The glow around a peg that pulses when the rope wraps it.
#pragma once
#include "engine/Component.h"

class CircleAura : public engine::Component {
 public:
  void Pulse() {}
  void PulseInside() {}
};
