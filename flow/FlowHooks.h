// What the level flow asks of the parts above it: the interface (ui/), the
// hints, the platform services and the sound. flow/ includes none of them:
// app/GameHooks.cpp fills these in at start-up. An empty hook does nothing
// (and answers "no", 0 or empty), as the game did with those parts missing.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine
namespace Geometry {
class Circle;
}
struct LevelData;

struct FlowHooks {
  // ---- the interface
  /// The bottom bar's hint and restart buttons come back.
  std::function<void()> showHintRestartButton;
  /// The in-game interface shows the level as finished, or no longer.
  std::function<void()> showGameFinished, resetGameFinished;
  std::function<void(int level)> showLevelNumber;
  /// The interface's level-change transition, with the routine to run meanwhile.
  std::function<void(engine::Routine during, bool pickedLevel)> startLevelTransition;
  /// The modal panels over a level.
  std::function<void()> openNoAds, closeNoAds, openNoHints, closeNoHints, openAsyncWait, closeAsyncWait;
  std::function<void()> showHintTutorialHand, hideHintTutorialHand;
  /// The game canvas leaves (false when there is none) or comes back.
  std::function<bool()> gameCanvasExit;
  std::function<void()> gameCanvasEnter;

  // ---- the hints
  std::function<void(int count)> setHintCount;
  /// The level is won: the hint statistics of the level end.
  std::function<void()> hintsLevelFinished;
  /// A level scene's tutorials and hint lines.
  std::function<void(engine::Engine&, engine::Scene&, const LevelData&,
                     const std::map<std::string, Geometry::Circle*>& circles)>
      buildTutorials;
  std::function<void(engine::Engine&, engine::Scene&)> addHintLines;

  // ---- the platform services
  /// Whether analytics can be used; the answer may come from another thread.
  std::function<void(std::function<void(bool available, int status)> answer)> checkAnalytics;
  /// The name of a status the check answered ("UnavailableMissing", ...).
  std::function<std::string(int status)> analyticsStatusName;
  std::function<void(const std::string& screen)> reportScreen;
  std::function<void(const std::string& name, const std::vector<std::pair<std::string, long long>>& params)> reportEvent;
  /// One integer parameter; with mirrorHit also as a hit.
  std::function<void(const std::string& name, const std::string& parameter, long long value, bool mirrorHit)>
      reportParameterEvent;
  std::function<void(const std::string& name, const std::string& key, const std::string& value)> reportTextEvent;
  std::function<void(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                     long long value)>
      reportHit;
  /// Unlocks the achievement of that name; false for a name the game does not know.
  std::function<bool(const std::string& achievement)> reportAchievement;
  /// The four leaderboards' new values.
  std::function<void(long long levelsReached, long long circles, long long meters, double timePlayed)>
      reportLeaderboards;
  /// The level-complete report (the hint statistics are read as it is sent).
  std::function<void(int level, float playTime, int attaches, int detaches)> reportLevelComplete;

  // ---- adverts
  /// An interstitial is due and ready.
  std::function<bool()> interstitialDue;
  std::function<void()> showInterstitial;
  /// A won level counts towards the next interstitial.
  std::function<void()> adsLevelComplete;

  // ---- sound
  std::function<void()> winSound;
  std::function<std::string()> musicClipName;

  static FlowHooks& Get();

  /// Calls the hook when it is filled in.
  template <class F, class... Args>
  static void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
  }
};
