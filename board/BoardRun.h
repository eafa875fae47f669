// The board's part of one running game: the running level's pointer, its
// attach and detach counts, the level's circle and wall parents, and whether
// a touch was on the board in the last frame. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class CirclesParent;
class Pointer;
class WallsParent;

struct BoardRun {
  /// The pointer of the running level, or none.
  engine::Ref<Pointer> pointer;
  /// Attaches and detaches since the level's pointer started (the last
  /// level's until the next pointer starts).
  int attachCount = 0;
  int detachCount = 0;
  /// The parents of the running level's circles and walls (CirclesParent::Instance, WallsParent::Instance).
  engine::Ref<CirclesParent> circlesParent;
  engine::Ref<WallsParent> wallsParent;
  /// A touch was on the board in the last frame (InputHandler).
  bool touchedLastFrame = false;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static BoardRun& Current();
};

/// The running level's pointer under the static name Pointer::Instance.
struct RunningPointer {
  Pointer* get() const { return BoardRun::Current().pointer.get(); }
  Pointer* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator Pointer*() const { return get(); }
  RunningPointer& operator=(Pointer* p);
};
