// The glow around a peg that pulses when the rope wraps it: a ring that grows
// outwards (or, for a solid peg with siblings, shrinks inwards) while it fades
// away in half a second. Pulses may overlap; the sprite stays on until the
// last running one ends.
#pragma once
#include <list>

#include "board/BoardViews.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class SpriteRenderer;
}

class CircleAura : public engine::Component, public PegAuraView {
 public:
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr float kOpeningFadeSeconds = 0.2f;
  /// World growth of the ring over a pulse is kGrowth x kPulseSeconds (0.4 units of scale).
  static constexpr float kGrowth = 0.8f;

  /// Outward pulse.
  void Pulse() override;
  /// Inward pulse.
  void PulseInside() override;

  /// Seconds left of each running pulse, oldest first.
  std::vector<float> PulsesTimeLeft() const;
  int RunningPulses() const { return static_cast<int>(_pulses.size()); }
  engine::SpriteRenderer* Sprite() const { return _sr; }

  void OnCreate() override;
  void OnStart() override;
  /// Switched off mid-pulse, the routines die: nothing is left running.
  void OnDisable() override;

 private:
  struct Running {
    float timer = kPulseSeconds;
  };
  engine::Routine PulseRoutine(float direction);
  engine::Routine OpeningFade();

  float _scale = 1;
  engine::Color _originalColor;
  engine::RoutineHandle _openingFade;
  engine::SpriteRenderer* _sr = nullptr;
  std::list<Running> _pulses;
  /// Bumped when switching off ends every pulse, so their routines never touch the list again.
  int _epoch = 0;
};
