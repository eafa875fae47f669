// Interstitial advert pacing. For now no advert is ever due; the counting of
// wins and the reports of due adverts come with the advert service.
#pragma once

class AdManager {
 public:
  /// An interstitial is due.
  static inline bool ShouldShowAd = false;
  /// An interstitial has been loaded and can be shown.
  static inline bool InterstitialReady = false;
  static void ShowInterstitial() {}
  /// Asks for a rewarded advert (the no-hints panel's first option).
  static void ShowRewarded() {}
  /// Counts a won level towards the next advert.
  static void LevelComplete() {}
};
