#include "services/ServiceRun.h"

#include "engine/Engine.h"

ServiceRun& ServiceRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<ServiceRun>();
  static ServiceRun spare;
  return spare;
}
