// The hint count and the one operation that spends a hint: it reports the use,
// keeps the level's hint statistics for the win report, refreshes the count the
// interface shows, plays the hint sound and reveals the level's next hint line.
#pragma once
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "hints/HintRun.h"

/// Most state is static so that the level flow and the interface reach it without a reference.
class HintManager : public engine::Component {
 public:
  /// What HintCount() always reads: hints never run out. The interface shows it as "∞".
  static constexpr int kUnlimitedHints = 16777215;
  /// The count written when a manager is created.
  static constexpr int kStartHintCount = 5;

  /// The manager created last.
  static inline engine::KeptRef<&HintRun::hintManager> Instance;

  /// Hints spent since the last reset, and the seconds into the level of the first of them (win report).
  static inline engine::KeptValue<&HintRun::hintsUsedThisLevel> HintsUsedThisLevel;
  static inline engine::KeptValue<&HintRun::timeUntilFirstHint> TimeUntilFirstHint;
  /// A hint has been spent since the last reset.
  static inline engine::KeptValue<&HintRun::anyHintUsed> AnyHintUsed;

  /// The hints available, as every reader sees them: always kUnlimitedHints.
  static int HintCount() { return kUnlimitedHints; }
  /// Stores a count in the manager (when one exists); readers still see kUnlimitedHints.
  static void WriteHintCount(int count);
  /// The last count written through WriteHintCount.
  int StoredHintCount() const { return _hintCount; }

  /// Spends one hint; nothing when none is available.
  static void GiveHint();
  /// The level start's count: stored, then handed to the interface's count text.
  static void SetHint(int count);
  /// Clears the hint statistics once a win has reported them.
  static void LevelFinished();

  void OnCreate() override;

 private:
  int _hintCount = kStartHintCount;
};
