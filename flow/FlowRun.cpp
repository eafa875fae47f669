/*
 * Finds the flow references of the running engine, or the spare.
 */
#include "flow/FlowRun.h"

#include "engine/Engine.h"

FlowRun& FlowRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<FlowRun>();
  static FlowRun spare;
  return spare;
}
