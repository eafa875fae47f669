// The depth-first search over every wrapping order on the live board, which
// key S ran before the solver: kept as the reference the solver is tested
// against (and for the level checker's comparison). Wins the level when it
// finds an order.
#pragma once

namespace Geometry {
class Circle;
}
class Pointer;

/// One search on one pointer's board; its figures are its own.
class LiveBoardSearch {
 public:
  /// `nodeBudget`: above this many nodes the search gives up and fails; 0 never
  /// gives up (the level checker sets one so a level that needs too much search
  /// fails the same way on every machine).
  explicit LiveBoardSearch(Pointer& pointer, long long nodeBudget = 0) : _pointer(pointer), _budget(nodeBudget) {}

  /// Searches from the first peg, clockwise; true when it won the level.
  bool Run();
  /// Pegs the search has tried to continue from (its nodes): a
  /// machine-independent measure of how hard the level is for it.
  long long Nodes() const { return _nodes; }
  /// The search gave up at its budget.
  bool GaveUp() const { return _gaveUp; }

 private:
  using Circle = Geometry::Circle;
  bool FindLinesFirstCircle(Circle* current, bool isClockwise);
  bool FindLines(Circle* current, bool isClockwise);

  Pointer& _pointer;
  long long _budget;
  long long _nodes = 0;
  bool _gaveUp = false;
  int _blockedCloses = 0;
};
