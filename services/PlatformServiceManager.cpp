#include "services/PlatformServiceManager.h"

#include <cmath>

#include "engine/Log.h"

void PlatformServiceManager::ReportEvent(const std::string& name,
                                         const std::vector<std::pair<std::string, long long>>& intParams) {
  std::string line = "Event " + name;
  for (auto& [k, v] : intParams) line += " " + k + "=" + std::to_string(v);
  engine::Log::Debug(line);
}

void PlatformServiceManager::ReportTextEvent(const std::string& name, const std::string& key,
                                             const std::string& value) {
  engine::Log::Debug("Event " + name + " " + key + "=" + value);
}

void PlatformServiceManager::ReportAnalyticsEvent(const std::string& category, const std::string& action,
                                                  const std::string& label, long long value) {
  engine::Log::Debug("Hit " + category + "/" + action + "/" + label + " " + std::to_string(value));
}

void PlatformServiceManager::ReportAchievement(AchievementType achievement) {
  if (achievement == AchievementType::nill) return;
  engine::Log::Debug(std::string("Achievement ") + AchievementName(achievement));
}

void PlatformServiceManager::ReportLeaderboard(LeaderBoardType board, long long score) {
  engine::Log::Debug(std::string("Leaderboard ") + LeaderBoardName(board) + " " + std::to_string(score));
}

void PlatformServiceManager::ReportLeaderboard(LeaderBoardType board, float score) {
  ReportLeaderboard(board, static_cast<long long>(std::lround(score)));
}

void PlatformServiceManager::ReportLevelComplete(int level) {
  engine::Log::Debug("Event LevelComplete_" + std::to_string(level));
}

void PlatformServiceManager::ReportScreen(const std::string& screenName) { engine::Log::Debug("Screen " + screenName); }
