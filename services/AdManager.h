// Interstitial advert pacing between levels and the record of adverts. Nothing
// is shown on the screen: a taken interstitial is reported, clears the pacing
// and is counted in the store ("Total_Ads_Shown"); a rewarded advert is only
// reported.
#pragma once
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "services/ServiceRun.h"

/// In scene 0.
class AdManager : public engine::Component {
 public:
  /// An interstitial is due.
  static inline bool ShouldShowAd = false;
  /// Set and cleared with ShouldShowAd, but not cleared at creation.
  static inline bool InterstitialReady = false;
  static inline engine::KeptRef<&ServiceRun::adManager> Instance;

  /// Seconds after a counted win (or a taken advert) until the timer makes an interstitial due.
  float NextAdDuration = 240;
  /// Counted wins after which an interstitial is due.
  int NextAdLevelCount = 3;
  /// Wins of levels numbered below this are not counted.
  int NumberOfLevelsBeforeAds = 5;

  /// Counts a won level (from the level NumberOfLevelsBeforeAds on) and starts the timer.
  static void LevelComplete();
  /// Takes the due interstitial: reports it, clears the pacing, counts it and
  /// restarts the timer. Nothing without an instance.
  static void ShowInterstitial();
  /// Reports a rewarded advert while the analytics logger is ready; nothing else.
  static void ShowRewarded();

  int LevelsPlayed() const { return _levelsPlayed; }
  int TotalAdsShown() const { return _totalAdsShown; }
  bool TimerRunning() const { return _adTimerOperation && IsRoutineRunning(_adTimerOperation); }

  /// The flags as a fresh process has them.
  static void ResetStaticState();

  /// Whether this build can sell anything: none of ours links a store, and no
  /// advert is ever put on the screen, so the no-ads panel says so instead of
  /// offering a purchase that could not happen.
  static constexpr bool HasStore() { return false; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowAdTimer();
  void StartTimer();
  int _levelsPlayed = 0;
  int _totalAdsShown = 0;
  engine::RoutineHandle _adTimerOperation;
};
