/*
 * Looks up the board state afresh on each pointer assignment, so it lands in the game whose engine
 * is current.
 */
#include "board/BoardRun.h"

#include "board/Pointer.h"
#include "engine/Engine.h"

BoardRun& BoardRun::Current() {
  if (engine::Engine* e = engine::Engine::Current()) return e->Keep<BoardRun>();
  static BoardRun spare;
  return spare;
}

RunningPointer& RunningPointer::operator=(Pointer* p) {
  BoardRun::Current().pointer = engine::Ref<Pointer>(p);
  return *this;
}
