// The main menu: a main panel (play, level select, quit) and a level panel
// holding the level select, sliding against each other. Picking a level plays
// the panel's leaving animation and loads the level. The first menu builds the
// two canvases that outlive scene loads: the back-to-menu canvas (a full-screen
// fade image and the watermark) and the game canvas.
#pragma once
#include <string>

#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/MultiSceneController.h"
#include "ui/UiRun.h"

namespace engine {
class SceneObject;
}

enum class MenuState { Tucker = 0, MainMenu = 1, LevelMenu = 2, OptionsMenu = 3 };
const char* MenuStateName(MenuState s);

class MainMenuController : public MultiSceneController {
 public:
  /// Seconds between a level pick and its load (the panel's "LoadLevel" clip).
  static constexpr float kLoadDelay = 1;
  /// Templates the menu copies: the game canvas and the watermark.
  static constexpr const char* kGameCanvasPrefab = "Prefabs/GameCanvas";
  static constexpr const char* kWaterMarkPrefab = "Prefabs/WaterMark";

  static inline engine::KeptRef<&UiRun::mainMenu> Instance;

  MenuState State = MenuState::MainMenu;
  engine::Ref<engine::SceneObject> MainMenuPanel;
  engine::Ref<engine::SceneObject> LevelMenuPanel;
  engine::Ref<engine::SceneObject> LevelSelectPanel;

  /// Leaves the menu for level `levelIndex` (clamped to the shipped levels);
  /// nothing on the main panel.
  static void LoadLevelWithFadeOut(int levelIndex);
  void ChangeMenuState(MenuState state);
  /// The play button: the first level.
  void RollTheTapeButton();
  /// Leaves the menu for level `levelIndex` (clamped to the shipped levels), as the play button does.
  void PlayLevel(int levelIndex);
  /// The create button: the level editor, swapped in for the menu.
  void CreateButton();
  /// The scene of the level of the day (made by the game from today's date).
  static constexpr const char* kDailySceneName = "Daily";
  /// The daily button: today's level, swapped in for the menu.
  void DailyButton();
  /// The quit button: ends the program; nothing is flushed for it.
  void QuitButton();
  void DisableAllPanels();
  void OptionsButton() {}
  void CreateLevelButtons() {}

  engine::SceneObject* BackToMenuCanvas() const { return _backToMenuCanvas.get(); }
  engine::SceneObject* GameCanvasObject() const { return _gameCanvas.get(); }
  /// A level pick is under way (the menu is leaving).
  bool Leaving() const { return _leaving; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CreateBackToMenuButton();
  /// Switches the kept canvases on as the menu leaves for a level.
  void ShowKeptCanvases();
  engine::Routine DelayedLoadScene(float seconds, int levelIndex);
  engine::Ref<engine::SceneObject> _gameCanvas;
  engine::Ref<engine::SceneObject> _backToMenuCanvas;
  engine::Ref<engine::SceneObject> _levelTransitionWhite;
  bool _leaving = false;
};
