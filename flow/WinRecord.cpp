/*
 * Adds one win to the stored totals, then writes it out. RecordWin reads the counters from
 * GamePrefs, raises them, sets them again and reports the new values. StoreWin has to follow,
 * because RecordWin sets its keys without flushing them. HandleAchievementLeaderboard runs the two
 * in that order, with the next level's index as the progress to store.
 */
#include "flow/WinRecord.h"

#include "engine/Log.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/GamePrefs.h"

using B = BaseSceneController;

void WinRecord::HandleAchievementLeaderboard(int level, const std::vector<int>& scores) {
  RecordWin(level, scores);
  StoreWin(B::NextLevelIndex());
}

void WinRecord::RecordWin(int level, const std::vector<int>& scores) {
  MultiSceneController* m = B::Instance ? B::Instance->CurrentMultiSceneController() : nullptr;
  if (m)
    for (const auto& name : m->LevelAchievements) {
      const auto& report = FlowHooks::Get().reportAchievement;
      if (report && !report(name)) engine::Log::Warning("Unknown achievement '" + name + "'");
    }

  float totalTime = GamePrefs::GetFloat(Prefs::TotalPlayTime);
  int levels = GamePrefs::GetInt(Prefs::LevelsCompleted);
  int circles = GamePrefs::GetInt(Prefs::CirclesConnected);
  int meters = GamePrefs::GetInt(Prefs::MetersOfRope);
  int reached = GamePrefs::GetInt(Prefs::LastPlayedLevel);
  // Only ever raised: replaying level 3 with 7 stored keeps 7.
  if (reached < B::CurrentLevelIndex()) {
    reached = B::CurrentLevelIndex();
    GamePrefs::SetInt(Prefs::LastPlayedLevel, reached);
  }
  // Whole seconds only: 59.9 s counts as 59.
  float seconds = static_cast<float>(static_cast<int>(m ? m->TimeSpentInLevel : 0.0f));
  // A short or empty list counts as 0 for each score it lacks.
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

  // The totals sent include this win, but reached leaves out the step to next, which StoreWin
  // makes afterwards.
  FlowHooks::Call(FlowHooks::Get().reportLeaderboards, static_cast<long long>(reached), static_cast<long long>(circles),
                  static_cast<long long>(meters), static_cast<double>(totalTime));
}

void WinRecord::StoreWin(int next) {
  // The progress step after the tap would raise it too; stored here, the win is whole at once.
  if (GamePrefs::GetInt(Prefs::LastPlayedLevel) < next) GamePrefs::SetInt(Prefs::LastPlayedLevel, next);
  // The backup is refreshed only after a successful flush, so a failed one does not touch it.
  if (GamePrefs::Flush()) GamePrefs::BackUp();
}
