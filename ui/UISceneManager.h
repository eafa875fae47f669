// The in-game interface's controller. For now it only carries the level flow's
// calls: the level-change fade really loads the next level; the buttons,
// texts and panels it drives come with the interface.
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/MultiSceneController.h"

namespace engine {
class SceneObject;
}
class ModalPanel;
class NoAdsCanvasController;
class NoHintsCanvasController;
class AsyncWaitCanvasController;

/// The controller of the interface scene (scene 1).
class UISceneManager : public MultiSceneController {
 public:
  /// The level-change fade: to black, a pause, then back.
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kPauseSeconds = 0.2f;

  static inline engine::Ref<UISceneManager> Instance;

  static void SetLevelText(int levelIndex);
  /// The level-change fade: darkens the screen, closes the menu, runs routine
  /// (if valid) to its end, loads the next level (with kokorec the level the
  /// player selected), brightens again.
  static void StartLevelTransition(engine::Routine routine, bool kokorec);
  /// The hint count text; comes with the interface.
  static void SetHintCount(int count) {}
  static void GoHintRestartButton() {}
  static void ResetGameFinished() {}
  static void GameFinished() {}
  static void AvtivateHintTutorialHand() {}
  static void DisableHintTutorialHand() {}
  /// The modal panels: shown over a closed menu and a finished-looking bottom
  /// bar, each fading itself in; closing restores the bar and the touch areas.
  static void BringNoAdsPurchase();
  static void CloseNoAdsPurchase();
  static void BringNoHints();
  static void CloseNoHints();
  static void BringAsyncWait();
  static void CloseAsync();

  /// The level number the level text shows.
  int SelectedLevel() const { return _selectedLevel; }
  /// A load asked for by the level-change fade is under way.
  bool IsLevelLoading() const { return _levelLoading; }

  /// The modal panels, inactive until brought.
  engine::Ref<NoAdsCanvasController> NoAdsController;
  engine::Ref<NoHintsCanvasController> NoHintsController;
  engine::Ref<AsyncWaitCanvasController> AsyncWaitController;
  bool IsNoAdsShown() const { return _noAdsOpen; }
  bool IsNoHintsShown() const { return _noHintsOpen; }
  bool IsAsyncShown() const { return _asyncOpen; }

  /// The full-screen image of the level-change fade (a FullScreenImage), inactive at rest.
  engine::Ref<engine::SceneObject> TransitionWhiteGameObject;

  /// The level-change fade (see StartLevelTransition); asyncOperation may be empty.
  engine::Routine WhiteTransition(engine::Routine asyncOperation, bool kokorec);
  /// Colours the fade image from start to target over duration seconds.
  engine::Routine ColorTransition(engine::Color startColor, engine::Color targetColor, float duration);
  /// Asks the level controller for the selected level (kokorec) or the next one.
  void LoadLevel(bool kokorec);

  // Button transparency: while a finger stays on the board the bottom bar and
  // the hint and restart buttons fade back, and their touch areas rest.
  /// The bottom bar and the visible hint and restart buttons; each has an
  /// animator whose "Transparent" trigger switches it to transparent and back.
  engine::Ref<engine::SceneObject> BottomUIPanelGameObject;
  engine::Ref<engine::SceneObject> HintButtonGameObject;
  engine::Ref<engine::SceneObject> RestartButtonGameObject;
  /// The touch areas of home, restart and hint; each has an image.
  engine::Ref<engine::SceneObject> LogicalHomeButtonGameObject;
  engine::Ref<engine::SceneObject> LogicalRestartButtonGameObject;
  engine::Ref<engine::SceneObject> LogicalHintButtonGameObject;
  /// Seconds a change of the touch state waits before the buttons follow it.
  float TransparentWaitDuration = 0.4f;
  /// The buttons are in their transparent state.
  bool IsUiTransparent() const { return _isUiTransparent; }
  /// Starts the wait-then-switch on the instance.
  static void UIButtonsChangeTransparency();

  void OnCreate() override;
  // The interface's own frame behaviour replaces the scene controller's.
  void OnStart() override {}
  void OnUpdate() override;

 private:
  /// The fade's dark moment: the arrow choice counts as finished and an open
  /// menu closes (silently with kokorec).
  void OnScreenDark(bool kokorec);

  /// Before a panel shows: an open menu closes (with its sound).
  void CloseMenuForPanel();
  /// The home, restart and hint touch areas take touches (or stop).
  void SetTouchAreasTakeTouches(bool take);
  /// Shows a panel (activated, fading in) and marks it open.
  static void BringPanel(ModalPanel* panel, bool UISceneManager::*open, bool hintRestartGo);
  /// What the interface restores once a panel has closed.
  static void PanelClosed(bool UISceneManager::*open, bool hintRestartGo);

  /// Nothing on the interface reacts to the finger now (a win, the first
  /// level, an open panel, the hint tutorial).
  bool IsHeld() const;
  /// Asks for a transparency change when the touch state and the buttons disagree.
  void FollowTouchWithTransparency();
  engine::Routine TransparencyTimer();
  bool _isChangingTransparency = false;
  bool _isUiTransparent = false;
  bool _uiTransparentOneTime = false;

  int _selectedLevel = 0;
  bool _levelLoading = false;
  bool _noAdsOpen = false, _noHintsOpen = false, _asyncOpen = false;
};
