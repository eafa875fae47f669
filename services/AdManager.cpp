/*
 * Decides when an interstitial is due, by counted wins or by a timer, whichever comes first. Both
 * paths raise the same two static flags; ShowInterstitial lowers them, zeroes the win count and
 * restarts the timer. The running total is read from the preferences at creation and written back
 * with each advert taken.
 */
#include "services/AdManager.h"

#include <string>

#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "services/PlatformServiceManager.h"

namespace {
void ReportMonetization(const char* adType) {
  PlatformServiceManager::ReportEvent("Monetization", std::vector<std::string>{"Ad_Type", "Level"},
                                      {adType, std::to_string(BaseSceneController::CurrentLevelIndex())});
}
}  // namespace

void AdManager::ResetStaticState() {
  ShouldShowAd = false;
  InterstitialReady = false;
  Instance = nullptr;
}

void AdManager::OnCreate() {
  Instance = this;
  _totalAdsShown = GamePrefs::GetInt(Prefs::TotalAdsShown);
  ShouldShowAd = false;
}

void AdManager::OnDestroy() {
  // A newer instance may have taken the slot, so only the current holder clears it.
  if (Instance.get() == this) Instance = nullptr;
}

void AdManager::LevelComplete() {
  AdManager* self = Instance.get();
  if (!self) return;
  if (BaseSceneController::CurrentLevelIndex() < self->NumberOfLevelsBeforeAds) return;
  self->_levelsPlayed += 1;
  // With the defaults, a win on level 4 has already returned above, and the third win from level 5
  // on raises the flags.
  if (self->_levelsPlayed >= self->NextAdLevelCount) ShouldShowAd = InterstitialReady = true;
  if (!self->TimerRunning()) self->StartTimer();
}

void AdManager::StartTimer() { _adTimerOperation = StartRoutine(ShowAdTimer()); }

engine::Routine AdManager::ShowAdTimer() {
  co_await engine::Wait::Seconds(NextAdDuration);
  ShouldShowAd = InterstitialReady = true;
  // Dropping the handle makes TimerRunning false, so the next counted win starts a new timer.
  _adTimerOperation = {};
}

void AdManager::ShowInterstitial() {
  AdManager* self = Instance.get();
  if (!self) return;
  if (BaseSceneController::AnalyticsReady) ReportMonetization("Interstitial");
  ShouldShowAd = InterstitialReady = false;
  self->_levelsPlayed = 0;
  // Saturates like every other counter: a total at INT_MAX stays there.
  self->_totalAdsShown = SaturatedSum(self->_totalAdsShown, 1);
  GamePrefs::SetInt(Prefs::TotalAdsShown, self->_totalAdsShown);
  GamePrefs::Flush();
  // The timer counts from the advert just taken, so two never come close together.
  if (self->TimerRunning()) self->StopRoutine(self->_adTimerOperation);
  self->StartTimer();
}

void AdManager::ShowRewarded() {
  if (!BaseSceneController::AnalyticsReady) return;
  ReportMonetization("Rewarded");
}
