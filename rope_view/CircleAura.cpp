/*
 * Runs the ring's pulses as routines that may overlap. Each pulse keeps its own timer in _pulses,
 * but all of them write the same sprite colour and object scale, so the last one to run in a frame
 * decides the look. The list also tells the opening fade when to keep its hands off the colour,
 * and a finished pulse whether it may hide the sprite.
 */
#include "rope_view/CircleAura.h"

#include "engine/Renderers.h"
#include "engine/Time.h"

void CircleAura::OnCreate() {
  _sr = GetComponent<engine::SpriteRenderer>();
  if (_sr) {
    _originalColor = _sr->color;
    _sr->SetEnabled(false);
  }
  engine::SceneObject* parent = Owner()->Parent();
  _scale = parent ? parent->LocalScale().x : 1;
  // Written as a negation so that NaN is caught along with zero and negative scales; PulseRoutine
  // divides by this value.
  if (!(_scale > 0)) _scale = 1;
}

void CircleAura::OnStart() { _openingFade = StartRoutine(OpeningFade()); }

void CircleAura::OnDisable() {
  ++_epoch;
  _pulses.clear();
  if (_sr) _sr->SetEnabled(false);
}

engine::Routine CircleAura::OpeningFade() {
  if (!_sr) co_return;
  float timer = kOpeningFadeSeconds;
  engine::Color start = _originalColor.WithAlpha(0), target = _originalColor;
  while (timer > 0) {
    // A pulse owns the colour while it runs.
    if (_pulses.empty()) _sr->color = engine::Lerp(start, target, (kOpeningFadeSeconds - timer) / kOpeningFadeSeconds);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if (_pulses.empty()) {
    _sr->color = target;
    _sr->SetEnabled(false);
  }
  _openingFade = {};
}

void CircleAura::Pulse() {
  if (!_sr) return;
  _sr->SetEnabled(true);
  StartRoutine(PulseRoutine(1));
}

void CircleAura::PulseInside() {
  if (!_sr) return;
  _sr->SetEnabled(true);
  StartRoutine(PulseRoutine(-1));
}

std::vector<float> CircleAura::PulsesTimeLeft() const {
  std::vector<float> out;
  for (const Running& r : _pulses) out.push_back(r.timer);
  return out;
}

engine::Routine CircleAura::PulseRoutine(float direction) {
  _pulses.push_back({});
  // A list iterator stays valid while other pulses are added or erased, so each routine can hold
  // its own entry across waits.
  auto me = std::prev(_pulses.end());
  int epoch = _epoch;
  float radius = 0;
  engine::Color start = _originalColor, target = _originalColor.WithAlpha(0);
  while (me->timer > 0) {
    _sr->color = engine::Lerp(start, target, (kPulseSeconds - me->timer) / kPulseSeconds);
    Owner()->SetLocalScale({1 + radius, 1 + radius, 1 + radius});
    // Dividing by the parent's scale cancels it out of the world size: under a parent of scale 2
    // the local scale grows by about 0.2 in half a second, which is 0.4 in the world. A direction
    // of -1 shrinks the ring instead.
    radius += direction * engine::Time::DeltaTime() / _scale * kGrowth;
    me->timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
    // Switched off while waiting: OnDisable has emptied the list.
    if (epoch != _epoch) co_return;
  }
  _pulses.erase(me);
  // Only the last pulse to end hides the ring; an earlier one leaves it to the others.
  if (_pulses.empty()) {
    _sr->color = target;
    _sr->SetEnabled(false);
  }
  co_await engine::Wait::NextFrame();
}
