// The hint button's manager. For now it only keeps what the level flow hands
// it; revealing hint lines comes with the hints.
#pragma once

class HintManager {
 public:
  /// Hints used in the current level and seconds until the first one (win report).
  static inline int HintsUsedThisLevel = 0;
  static inline float TimeUntillFirstHint = 0;

  /// The hint count of the level just swapped in.
  static void SetHint(int count) { _hintCount = count; }
  static int HintCount() { return _hintCount; }
  /// Clears the per-level hint statistics once the win has been reported.
  static void LevelFinished() {
    HintsUsedThisLevel = 0;
    TimeUntillFirstHint = 0;
  }

 private:
  static inline int _hintCount = 0;
};
