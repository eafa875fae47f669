/*
 * Both lookups ask the running engine first; without one they hand out the same process-wide
 * spare, created on first use.
 */
#include "flow/GameRun.h"

#include "engine/Engine.h"

std::shared_ptr<GameRun> GameRun::CurrentShared() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Kept<GameRun>();
  static std::shared_ptr<GameRun> spare = std::make_shared<GameRun>();
  return spare;
}

GameRun& GameRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<GameRun>();
  static GameRun& spare = *CurrentShared();
  return spare;
}
