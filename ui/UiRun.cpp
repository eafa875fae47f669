/*
 * Picks the current engine's kept UiRun, looked up afresh each call.
 */
#include "ui/UiRun.h"

#include "engine/Engine.h"

UiRun& UiRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<UiRun>();
  static UiRun spare;
  return spare;
}
