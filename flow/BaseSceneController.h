// The level controller: level numbering and the process-wide flags. The full
// controller (start-up, level swap, finishing) builds on this.
#pragma once
#include <atomic>

#include "engine/Component.h"
#include "engine/Object.h"

class BaseSceneController : public engine::Component {
 public:
  static inline engine::Ref<BaseSceneController> Instance;

  /// Level number of the current level; -1 without a level controller.
  static int CurrentLevelIndex();

  static inline bool IsGameWin = false;
  static inline bool IsFirstOpening = false;
  static inline bool LevelLoading = false;
  static inline bool SoundMute = false;
  static inline bool IsNoAdsOpen = false;
  static inline bool IsNoHintsOpen = false;
  static inline bool IsAsycOpen = false;
  /// Written once by the analytics check, which may finish on another thread.
  static inline std::atomic<bool> AnalyticsReady{false};
  static inline bool IsHintTutorialActive = false;
};
