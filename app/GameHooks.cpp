/*
 * Connects the board, flow and hint code to the interface, sound, advert and analytics classes by
 * filling their hook objects with small lambdas. The lower code calls a hook and the lambda
 * forwards to the class that does the work, so the lower code need not include it. Most lambdas
 * capture nothing and look up their target when called, which lets them be installed before the
 * scenes exist.
 */
#include "app/GameHooks.h"

#include <string>

#include "audio/AttachSoundEffect.h"
#include "audio/BgSoundController.h"
#include "audio/SoundFxController.h"
#include "board/BoardHooks.h"
#include "engine/Engine.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/GameHooks.h"
#include "hints/HintHooks.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "hints/TutorialBuilder.h"
#include "services/AdManager.h"
#include "services/AnalyticsLogger.h"
#include "services/PlatformServiceManager.h"
#include "ui/GameCanvas.h"
#include "ui/UISceneManager.h"

namespace {

// Add registers a handler with the board's event, unlike the plain assignments used for the flow
// and hint hooks, so running this twice would register each handler twice.
void InstallBoardReports() {
  BoardHooks& board = BoardHooks::Get();
  board.Attached.Add([] { AttachSoundEffect::PlaySound(); });
  board.FirstCircleTurned.Add([] {
    // A turn made before analytics is ready is dropped here, not kept for later.
    if (!BaseSceneController::AnalyticsReady) return;
    long long level = BaseSceneController::CurrentLevelIndex();
    PlatformServiceManager::ReportEvent("Circle_Rotation_Change", {{"Level", level}});
    PlatformServiceManager::ReportAnalyticsEvent("Player_Behaviour", "Circle_RotationChange",
                                                 "Level_" + std::to_string(level), 1);
  });
}

// Assigns the hooks that drive the interface; a later assignment to the same hook replaces the
// earlier one.
void InstallFlowInterface(FlowHooks& f) {
  f.showHintRestartButton = [] { UISceneManager::GoHintRestartButton(); };
  f.showGameFinished = [] { UISceneManager::GameFinished(); };
  f.resetGameFinished = [] { UISceneManager::ResetGameFinished(); };
  f.showLevelNumber = [](int level) { UISceneManager::SetLevelText(level); };
  // The routine is taken by value and moved on, so ownership passes to the transition.
  f.startLevelTransition = [](engine::Routine during, bool pickedLevel) {
    UISceneManager::StartLevelTransition(std::move(during), pickedLevel);
  };
  f.openNoAds = [] { UISceneManager::BringNoAdsPurchase(); };
  f.closeNoAds = [] { UISceneManager::CloseNoAdsPurchase(); };
  f.openNoHints = [] { UISceneManager::BringNoHints(); };
  f.closeNoHints = [] { UISceneManager::CloseNoHints(); };
  f.openAsyncWait = [] { UISceneManager::BringAsyncWait(); };
  f.closeAsyncWait = [] { UISceneManager::CloseAsync(); };
  f.showHintTutorialHand = [] { UISceneManager::ActivateHintTutorialHand(); };
  f.hideHintTutorialHand = [] { UISceneManager::DisableHintTutorialHand(); };
  // Tells the caller whether there was a canvas to send out; false means that nothing was started.
  // The enter hook below skips a missing canvas without reporting it.
  f.gameCanvasExit = [] {
    GameCanvas* canvas = GameCanvas::Instance.get();
    if (!canvas) return false;
    canvas->UIExit();
    return true;
  };
  f.gameCanvasEnter = [] {
    if (GameCanvas::Instance) GameCanvas::Instance->UIEnter();
  };
}

void InstallFlowHints(FlowHooks& f) {
  f.setHintCount = [](int count) { HintManager::SetHint(count); };
  f.hintsLevelFinished = [] { HintManager::LevelFinished(); };
  f.buildTutorials = [](engine::Engine& e, engine::Scene& scene, const LevelData& level,
                        const std::map<std::string, Geometry::Circle*>& circles) {
    BuildTutorials(e, scene, level, circles);
  };
  // Each call creates a new loader object in the given scene, so the caller decides how many there
  // are.
  f.addHintLines = [](engine::Engine& e, engine::Scene& scene) {
    e.CreateObject("LevelHintLoader", &scene)->AddComponent<LevelHintLoader>();
  };
}

void InstallFlowServices(FlowHooks& f) {
  // answer is captured by copy, so it stays valid even if the status arrives after this lambda has
  // returned. The status travels as an int, which keeps the enum out of the flow's interface;
  // analyticsStatusName casts it back.
  f.checkAnalytics = [](std::function<void(bool, int)> answer) {
    AnalyticsLogger::Current().CheckDependencies([answer](DependencyStatus status) {
      answer(status == DependencyStatus::Available, static_cast<int>(status));
    });
  };
  f.analyticsStatusName = [](int status) {
    return std::string(DependencyStatusName(static_cast<DependencyStatus>(status)));
  };
  f.reportScreen = [](const std::string& screen) { PlatformServiceManager::ReportScreen(screen); };
  f.reportEvent = [](const std::string& name, const std::vector<std::pair<std::string, long long>>& params) {
    PlatformServiceManager::ReportEvent(name, params);
  };
  f.reportParameterEvent = [](const std::string& name, const std::string& parameter, long long value, bool mirror) {
    PlatformServiceManager::ReportEvent(name, parameter, value, mirror);
  };
  f.reportTextEvent = [](const std::string& name, const std::string& key, const std::string& value) {
    PlatformServiceManager::ReportTextEvent(name, key, value);
  };
  f.reportHit = [](const std::string& category, const std::string& action, const std::optional<std::string>& label,
                   long long value) { PlatformServiceManager::ReportAnalyticsEvent(category, action, label, value); };
  // An unknown name returns false and reports nothing; a is read only after the lookup has
  // succeeded.
  f.reportAchievement = [](const std::string& name) {
    AchievementType a;
    if (!AchievementFromName(name, a)) return false;
    PlatformServiceManager::ReportAchievement(a);
    return true;
  };
  // One call feeds four separate leaderboards. The first three values are whole numbers, while the
  // time played stays a double.
  f.reportLeaderboards = [](long long reached, long long circles, long long meters, double timePlayed) {
    PlatformServiceManager::ReportLeaderboard(LeaderBoardType::LevelsCompleted, reached);
    PlatformServiceManager::ReportLeaderboard(LeaderBoardType::CirclesConnected, circles);
    PlatformServiceManager::ReportLeaderboard(LeaderBoardType::MetersOfRope, meters);
    PlatformServiceManager::ReportLeaderboard(LeaderBoardType::TimePlayed, timePlayed);
  };
  // The hint figures are not parameters: they are read from HintManager's statics at the moment of
  // the call, so they must still belong to the level being reported.
  f.reportLevelComplete = [](int level, float playTime, int attaches, int detaches) {
    LevelCompleteReport report;
    report.level = level;
    report.playTime = playTime;
    report.hintsUsed = HintManager::HintsUsedThisLevel;
    report.timeUntilFirstHint = HintManager::TimeUntilFirstHint;
    report.attaches = attaches;
    report.detaches = detaches;
    PlatformServiceManager::ReportLevelComplete(report);
  };
  // Both flags are needed: one says that an advert should be shown, the other that one is ready.
  f.interstitialDue = [] { return AdManager::ShouldShowAd && AdManager::InterstitialReady; };
  f.showInterstitial = [] { AdManager::ShowInterstitial(); };
  f.adsLevelComplete = [] { AdManager::LevelComplete(); };
  f.winSound = [] { SoundFxController::WinSfx(); };
  f.musicClipName = [] { return BgSoundController::CurrentClipName(); };
}

// Hints reach the interface, analytics and sound through their own hook object, separate from the
// flow's.
void InstallHints() {
  HintHooks& h = HintHooks::Get();
  h.showHintCount = [](int count) { UISceneManager::SetHintCount(count); };
  h.reportHintUsed = [](long long level) { PlatformServiceManager::LogEventDirect("Hint_Usage", {{"Level", level}}); };
  h.hintSound = [] { SoundFxController::HintButtonSfx(); };
}

}  // namespace

// InstallFlowHooks runs on each call, and runs before the flow hooks are filled in below. The
// static flag guards the rest, so the board's handlers are added once per process however often
// scenes are registered.
void InstallGameHooks() {
  InstallFlowHooks();
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallBoardReports();
  FlowHooks& f = FlowHooks::Get();
  InstallFlowInterface(f);
  InstallFlowHints(f);
  InstallFlowServices(f);
  InstallHints();
}
