// Game services and analytics reports. Until the services arrive, reports are
// only written to the debug log.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "services/AchievementType.h"
#include "services/LeaderBoardType.h"

class PlatformServiceManager {
 public:
  /// An analytics event with integer parameters.
  static void ReportEvent(const std::string& name, const std::vector<std::pair<std::string, long long>>& intParams = {});
  /// An analytics event with one text parameter.
  static void ReportTextEvent(const std::string& name, const std::string& key, const std::string& value);
  /// A categorised hit (category, action, label, value).
  static void ReportAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                                   long long value);
  /// Unlocks an achievement for the signed-in player; nill is never reported.
  static void ReportAchievement(AchievementType achievement);
  /// Posts a score.
  static void ReportLeaderboard(LeaderBoardType board, long long score);
  /// Posts a score kept as a float, rounded to the nearest whole number.
  static void ReportLeaderboard(LeaderBoardType board, float score);
  /// A screen hit naming the scene shown.
  static void ReportScreen(const std::string& screenName);
  /// The events, hits and user properties of a won level; only a debug line for now.
  static void ReportLevelComplete(int level);
};
