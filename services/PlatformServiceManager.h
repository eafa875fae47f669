// The game's one door to the game-services client and the two analytics
// channels (services/GameServicesClient.h, services/AnalyticsLogger.h). Every
// analytics report of the game goes through here or through the logger
// directly; the names, parameters, values, mirrors and order are fixed, the
// transport is the backends' business.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "services/AchievementType.h"
#include "services/AnalyticsLogger.h"
#include "services/LeaderBoardType.h"
#include "services/ServiceRun.h"

/// The values the win sequence gathers for the level-complete report, read
/// before the hint statistics are cleared.
struct LevelCompleteReport {
  int level = 0;
  float playTime = 0;
  long long hintsUsed = 0;
  float timeUntilFirstHint = 0;
  long long attaches = 0;
  long long detaches = 0;
};

/// In scene 0. Its operations are static and act on Main; they do nothing
/// where they need Main and it is missing.
class PlatformServiceManager : public engine::Component {
 public:
  static inline engine::KeptRef<&ServiceRun::platformServices> Main;

  /// The local player is signed in to the game-services client.
  static bool IsLoggedIn();
  static void ReportAchievement(AchievementType achievementType);
  /// Signed in: the "Achievement_Report" event (with its hit) and progress
  /// 100 for the achievement. Signed out: kept in the save database and
  /// reported at the next successful sign-in. nill and unknown values: nothing.
  void CompleteAchievement(AchievementType achievementType);
  static void ReportLeaderboard(LeaderBoardType leaderBoardType, long long score);
  /// The score rounded to the nearest whole number, halves to the even one.
  static void ReportLeaderboard(LeaderBoardType leaderBoardType, double score);
  void PostToLeaderboard(LeaderBoardType leaderBoardType, long long score);
  /// Signed in: opens the leaderboard screen; otherwise signs in first and
  /// opens it on success, or, when the sign-in fails or is cancelled, calls
  /// LeaderboardSignInFailed. The leaderboard button calls this.
  static void ShowLeaderBoard();
  /// Filled in by the interface: says on screen that the sign-in did not succeed.
  static std::function<void()>& LeaderboardSignInFailed();
  static void Login(std::function<void()> successCallback, std::function<void()> failCallback);

  /// One text parameter; with mirrorHit also the hit (name, parameter, value, -1).
  static void ReportEvent(const std::string& name, const std::string& parameter_name, const std::string& value,
                          bool mirrorHit);
  /// One integer parameter; with mirrorHit also the hit (name, parameter, no label, value).
  static void ReportEvent(const std::string& name, const std::string& parameter_name, long long value,
                          bool mirrorHit);
  /// Text parameters, each also sent as a hit: a decimal integer as the value,
  /// anything else as the label with value -1.
  static void ReportEvent(const std::string& name, const std::vector<std::string>& parameter_names,
                          const std::vector<std::string>& parameter_values);
  /// A hit, only while the analytics logger is ready.
  static void ReportAnalyticsEvent(const std::string& eventCtagory, const std::string& eventAction,
                                   const std::optional<std::string>& eventLabel, long long eventValue);
  /// A screen hit; sent whether or not the logger is ready.
  static void ReportScreen(const std::string& screenName);
  /// An event logged straight to the analytics logger, only while it is ready.
  static void LogEventDirect(const std::string& name, const std::vector<AnalyticsParam>& params);
  /// The level-complete report: the event, five hits, four player hits, four user properties.
  static void ReportLevelComplete(const LevelCompleteReport& report);

  /// Older call forms: each integer (or the text) parameter with no mirrored hit.
  static void ReportEvent(const std::string& name, const std::vector<std::pair<std::string, long long>>& intParams = {});
  static void ReportTextEvent(const std::string& name, const std::string& key, const std::string& value);

  /// Achievements won while signed out and not yet reported, by name.
  static std::vector<std::string> PendingAchievements();

  /// Nearest whole number, halves to the even neighbour (59.5 -> 60, 60.5 -> 60).
  static long long RoundHalfToEven(double v);

  void OnCreate() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void InitGameServices();
  static void SignedIn();
  static inline engine::KeptValue<&ServiceRun::signInReported> _signInReported;
};
