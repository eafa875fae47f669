/*
 * Picks the running engine's kept AudioRun, or one process-wide spare.
 */
#include "audio/AudioRun.h"

#include "engine/Engine.h"

AudioRun& AudioRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<AudioRun>();
  static AudioRun spare;
  return spare;
}
