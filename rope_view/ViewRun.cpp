/*
 * Gives each running engine its own ViewRun, or a shared spare without one.
 */
#include "rope_view/ViewRun.h"

#include "engine/Engine.h"

ViewRun& ViewRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<ViewRun>();
  static ViewRun spare;
  return spare;
}
