// Shared set-up of the level-flow tests: small levels made in code, fresh data
// folders, and steps of play (start, win with the developer key S, tap on).
#pragma once
#include <gtest/gtest.h>

#include "TempPath.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "board/Pointer.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "levels/LevelData.h"
#include "LevelFixture.h"
#include "services/AnalyticsJournal.h"
#include "services/GameServicesClient.h"
#include "services/PlatformServiceManager.h"

namespace flowtest {

/// A level of n circles on a vertical line, the first one on top; S solves it.
inline LevelData Level(int number, int circles = 2) {
  LevelData l;
  l.name = "Level " + std::to_string(number);
  for (int i = 0; i < circles; ++i)
    l.circles.push_back(fixture::Peg(std::string(1, static_cast<char>('A' + i)), (i % 2 == 0) ? 0.0f : 1.2f,
                                     3.0f - 1.6f * static_cast<float>(i), 0.5f, i == 0));
  return l;
}

inline std::vector<LevelData> Levels(int count, int circles = 2) {
  std::vector<LevelData> out;
  for (int i = 1; i <= count; ++i) out.push_back(Level(i, circles));
  return out;
}

/// An empty folder of its own for one test's save store.
inline std::string FreshDataDir(const std::string& name) {
  std::string dir = UniqueTempPath("flow_" + name);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}

/// A fresh data folder whose saved progress has reached `level`.
inline std::string StartOnLevel(const std::string& name, int level) {
  std::string dir = FreshDataDir(name);
  EXPECT_TRUE(GamePrefs::Open(dir));
  GamePrefs::SetInt(Prefs::LastPlayedLevel, level);
  GamePrefs::Flush();
  GamePrefs::Close();
  return dir;
}

inline GameSessionOptions Options(const std::string& dataDir, std::vector<LevelData> levels, int w = 540,
                                  int h = 960) {
  GameSessionOptions o;
  o.dataDir = dataDir;
  o.levels = std::move(levels);
  o.width = w;
  o.height = h;
  return o;
}

/// Runs until the level controller has swapped in a level with its pointer.
inline bool ReachPlay(GameSession& s, int maxFrames = 120) {
  return s.RunUntil(
      [&s] {
        Pointer* p = s.GetPointer();
        return p && p->IsGameReady && BaseSceneController::CurrentLevelIndex() >= 1 &&
               !BaseSceneController::LevelLoading;
      },
      maxFrames);
}

/// Wins the current level with the developer key S.
inline bool WinWithKey(GameSession& s) {
  s.TapKey("S");
  Pointer* p = s.GetPointer();
  return p && p->GameWon;
}

/// A tap on the board away from every circle and above the interface's bottom buttons.
inline void TapBoard(GameSession& s) { s.Tap({2.2f, -2.0f}); }

/// Runs until a different level than `from` is current and playable.
inline bool ReachLevel(GameSession& s, int level, int maxFrames = 240) {
  return s.RunUntil(
      [&s, level] {
        Pointer* p = s.GetPointer();
        return BaseSceneController::CurrentLevelIndex() == level && p && p->IsGameReady && !p->GameWon &&
               !BaseSceneController::LevelLoading;
      },
      maxFrames);
}

/// Signs the local player in and runs until the sign-in has ended.
inline bool SignIn(GameSession& s, int maxFrames = 240) {
  PlatformServiceManager::Login(nullptr, nullptr);
  return s.RunUntil([] { return PlatformServiceManager::IsLoggedIn(); }, maxFrames);
}

/// This run's hits (category, action, label, value), label "" standing for none.
inline int HitCount(const std::string& category, const std::string& action, const std::string& label,
                    long long value) {
  int n = 0;
  for (const auto& r : AnalyticsJournal::Current().Records())
    if (r.value("type", "") == "hit" && r["category"] == category && r["action"] == action &&
        (r["label"].is_null() ? std::string() : r["label"].get<std::string>()) == label && r["value"] == value)
      ++n;
  return n;
}

/// The best score the local client keeps for a leaderboard; -1 when none was posted.
inline long long BestScore(LeaderBoardType t) {
  LocalGameServices* local = LocalGameServices::Active();
  if (!local) return -1;
  for (const ScoreRecord& r : local->Scores())
    if (r.type == t) return r.posted ? r.best : -1;
  return -1;
}

}  // namespace flowtest
