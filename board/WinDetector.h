// Win detection: is every peg wrapped, and may the rope close on the first
// peg, live (the player brings the end back to it) or at the end of a chain a
// search built without the touch.
#pragma once

namespace Geometry {
class Circle;
}
class Pointer;

/// Reads and closes the pointer's chain; owned by the pointer, which raises the win.
class WinDetector {
 public:
  using Circle = Geometry::Circle;

  explicit WinDetector(Pointer& pointer) : _pointer(pointer) {}

  /// Every peg but the first is wrapped.
  bool AllCirclesAreUsed() const;
  /// The live close onto `first` from the current peg; a blocked line leaves
  /// the rope open (the links stay) and a later frame may try again.
  void TryToWin(Circle* first);
  /// A search's close onto `first` from `current`, arriving in winding
  /// `clockwise`. A blocked close counts in `blockedCloses`; the first of a
  /// search is logged (each one with Pointer::LogSearchChains).
  bool TryToWin(Circle* first, Circle* current, bool clockwise, int& blockedCloses);

 private:
  void LogChain(Circle* first, Circle* current) const;

  Pointer& _pointer;
};
