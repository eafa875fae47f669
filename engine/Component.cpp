/*
 * Forwards a component's requests to the engine of its object, where activation and routines are
 * handled centrally.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace engine {

Component::~Component() = default;

void Component::MarkIdle(unsigned char hook) {
  idleHooks_ |= hook;
  GetEngine().HookWentIdle();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GetEngine().RefreshActivation(this);
}

RoutineHandle Component::StartRoutine(Routine r) {
  // enabled_ is not tested, so a disabled component on an active object can still start a routine;
  // otherwise the handle comes back empty.
  if (destroyed_ || !owner_->ActiveInHierarchy()) return {};
  return GetEngine().Routines().Start(std::move(r), LifeToken(), this);
}

void Component::StopRoutine(RoutineHandle h) {
  if (h) GetEngine().Routines().Stop(h);
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(this); }

bool Component::IsRoutineRunning(RoutineHandle h) const { return GetEngine().Routines().IsRunning(h); }

}  // namespace engine
