// The statistics step of a win: the level's achievements, the running totals
// in the store and the four leaderboards, then one flush.
#include "engine/Log.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "services/PlatformServiceManager.h"

// Adds one win to the stored totals. The stored values are read first, the win's share is added to
// local copies, and those copies go to both the store and the leaderboards, so the two agree.
// Circles come from scores[0] and rope from scores[1]; an entry that is absent counts as 0.
// Without a running level controller the achievements are skipped and the time added is 0, but the
// win still counts.
void BaseSceneController::HandleAchievementLeaderboard(int level, const std::vector<int>& scores) {
  MultiSceneController* m = Instance ? Instance->CurrentMultiSceneController() : nullptr;
  if (m)
    for (const auto& name : m->LevelAchievements) {
      AchievementType a;
      if (AchievementFromName(name, a))
        PlatformServiceManager::ReportAchievement(a);
      else
        engine::Log::Warning("Unknown achievement '" + name + "'");
    }

  float totalTime = GamePrefs::GetFloat(Prefs::TotalPlayTime);
  int levels = GamePrefs::GetInt(Prefs::LevelsCompleted);
  int circles = GamePrefs::GetInt(Prefs::CirclesConnected);
  int meters = GamePrefs::GetInt(Prefs::MetersOfRope);
  int reached = GamePrefs::GetInt(Prefs::LastPlayedLevel);
  // Only ever raised: replaying level 3 with 10 stored leaves 10, and 10 is what the leaderboard
  // gets below.
  if (reached < CurrentLevelIndex()) {
    reached = CurrentLevelIndex();
    GamePrefs::SetInt(Prefs::LastPlayedLevel, reached);
  }
  // Whole seconds only: 59.9 s counts as 59.
  float seconds = static_cast<float>(static_cast<int>(m ? m->TimeSpentInLevel : 0.0f));
  int won = scores.size() > 0 ? scores[0] : 0;
  int rope = scores.size() > 1 ? scores[1] : 0;
  // Counters saturate: a total at INT_MAX stays there instead of wrapping.
  circles = SaturatedSum(circles, won);
  levels = SaturatedSum(levels, 1);
  meters = SaturatedSum(meters, rope);
  totalTime += seconds;
  GamePrefs::SetInt(Prefs::CirclesConnected, circles);
  GamePrefs::SetInt(Prefs::LevelsCompleted, levels);
  GamePrefs::SetInt(Prefs::MetersOfRope, meters);
  GamePrefs::SetFloat(Prefs::TotalPlayTime, totalTime);
  GamePrefs::SetLevelWon(level);

  // This board takes the highest level reached; the number of wins, repeats included, stays in the
  // store.
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::LevelsCompleted, static_cast<long long>(reached));
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::CirclesConnected, static_cast<long long>(circles));
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::MetersOfRope, static_cast<long long>(meters));
  PlatformServiceManager::ReportLeaderboard(LeaderBoardType::TimePlayed, totalTime);
  GamePrefs::Flush();
}
