// The interface's part of one running game: its screens, panels and cards found
// by their static names. Kept with the engine of that game
// (engine::Engine::Keep), so two games in one process share none of it.
#pragma once
#include "engine/Object.h"

class AsyncWaitCanvasController;
class EditorScreen;
class GameCanvas;
class LeaderboardScreen;
class LevelSelectController;
class MainMenuController;
class NoAdsCanvasController;
class NoHintsCanvasController;
class NoticeCard;
class ReminderCard;
class SettingsPanel;
class UISceneManager;

struct UiRun {
  engine::Ref<UISceneManager> sceneManager;
  engine::Ref<GameCanvas> gameCanvas;
  engine::Ref<MainMenuController> mainMenu;
  engine::Ref<LevelSelectController> levelSelect;
  engine::Ref<SettingsPanel> settings;
  engine::Ref<LeaderboardScreen> leaderboard;
  engine::Ref<EditorScreen> editor;
  engine::Ref<ReminderCard> reminderCard;
  engine::Ref<NoticeCard> noticeCard;
  engine::Ref<AsyncWaitCanvasController> asyncWait;
  engine::Ref<NoAdsCanvasController> noAds;
  engine::Ref<NoHintsCanvasController> noHints;

  /// The run of the engine now running; with no engine, a spare run of the process.
  static UiRun& Current();
};
