/*
 * Looks the hint state up afresh on each call, so callers follow whichever engine is current.
 */
#include "hints/HintRun.h"

#include "engine/Engine.h"

HintRun& HintRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<HintRun>();
  static HintRun spare;
  return spare;
}
