// The in-game interface's controller: the top and bottom bars, the hint and
// restart buttons, the hint tutorial hand and what the interface hides around
// the modal panels (UISceneManager_Panels.cpp). Its parts, each its own class:
// the level arrows and text (LevelArrows), the in-game menu (InGameMenu), the
// buttons' touch areas resting under a finger held on the board (HeldFinger)
// and their transparency under it (ButtonTransparency), and the level-change
// fade (LevelChangeFade). The widgets are built
// by BuildInterface (InterfaceLayout.h); this class only holds them by
// reference, as authored scene content would be held, and its parts read them here.
#pragma once
#include <string>
#include <vector>

#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/MultiSceneController.h"
#include "ui/ButtonTransparency.h"
#include "ui/HeldFinger.h"
#include "ui/InGameMenu.h"
#include "ui/LevelArrows.h"
#include "ui/LevelChangeFade.h"
#include "ui/UiRun.h"

namespace engine {
class Animator;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine
class ModalPanel;
class NoAdsCanvasController;
class NoHintsCanvasController;
class AsyncWaitCanvasController;

/// The controller of the interface scene (scene 1).
class UISceneManager : public MultiSceneController {
 public:

  static inline engine::KeptRef<&UiRun::sceneManager> Instance;
  /// The scene the menu's main-menu button loads.
  static constexpr const char* kMainMenuSceneName = "Main Menu";

  // ---- operations for the level flow, the win sequence and the hints.
  // Each does nothing when there is no interface.
  static void SetLevelText(int levelIndex);
  /// Shows or hides the whole interface (the main menu covers it).
  static void SetInterfaceShown(bool shown);
  /// The menu's main-menu button: closes the menu and brings in the main menu
  /// scene; false when it cannot come now (a level is loading). The game
  /// canvas's back button takes the same way.
  bool MainMenuButton();
  /// The in-game menu's item for the main menu: the same way under the
  /// level-change fade; presses during the fade do nothing more.
  void MainMenuItem();
  /// The hint count text: the count in decimal, "∞" for the unlimited count.
  static void SetHintCount(int count);
  /// The level-change fade: darkens the screen, closes the menu, runs routine
  /// (if valid) to its end, loads the next level (with pickedLevel the level the
  /// player selected), brightens again.
  static void StartLevelTransition(engine::Routine routine, bool pickedLevel);
  /// Fires "Go" on the visible hint and restart buttons (it takes them away and brings them back).
  static void GoHintRestartButton();
  /// The bottom bar leaves after a win.
  static void GameFinished();
  /// The bottom bar comes back; the home, restart and hint touch areas take touches again.
  static void ResetGameFinished();
  static void ActivateHintTutorialHand();
  /// The hand leaves ("Exit") and is switched off 0.3 s later.
  static void DisableHintTutorialHand();
  /// The modal panels: shown over a closed menu and a finished-looking bottom
  /// bar, each fading itself in; closing restores the bar and the touch areas
  /// (UISceneManager_Panels.cpp).
  static void BringNoAdsPurchase();
  static void CloseNoAdsPurchase();
  static void BringNoHints();
  static void CloseNoHints();
  static void BringAsyncWait();
  static void CloseAsync();
  /// Starts the change of the buttons to transparent or back.
  static void UIButtonsChangeTransparency();
  /// The text the hint count shows for a count.
  static std::string HintCountText(int count);
  /// A press's two analytics records, with the level number.
  static void ReportPress(const std::string& event, const std::string& action, long long value);

  // ---- the controls' handlers
  /// Opens or closes the in-game menu; pickedLevel closes it silently.
  void UIButtonClicked(bool pickedLevel) { _menu.Toggle(pickedLevel); }
  void RightArrow();
  void LeftArrow();
  void RestartButton();
  engine::Routine DisplayHintCountAfterDelay();
  /// The home, restart and hint touch areas take touches (or stop).
  void SetTouchAreasTakeTouches(bool take);

  // ---- state for readers (the headless state file, tests)
  /// The level number the level text shows.
  int SelectedLevel() const { return _arrows.Selected(); }
  /// A load asked for by the level-change fade is under way.
  bool IsLevelLoading() const { return _fade.IsLoading(); }
  bool IsMenuOpen() const { return _menu.IsOpen(); }
  bool IsNoAdsShown() const { return _noAdsOpen; }
  bool IsNoHintsShown() const { return _noHintsOpen; }
  bool IsAsyncShown() const { return _asyncOpen; }
  /// The buttons are in their transparent state.
  bool IsUiTransparent() const { return _transparency.IsTransparent(); }
  int ArrowClicks() const { return _arrows.Clicks(); }
  /// The interface is held (a win, a panel, the tutorial, a pending hint dance).
  bool IsHeld() const;

  // ---- scene references (set by the builders)
  /// The modal panels, inactive until brought.
  engine::Ref<NoAdsCanvasController> NoAdsController;
  engine::Ref<NoHintsCanvasController> NoHintsController;
  engine::Ref<AsyncWaitCanvasController> AsyncWaitController;
  engine::Ref<engine::SceneObject> TopUIPanelGameObject, BottomUIPanelGameObject;
  engine::Ref<engine::SceneObject> HintTutorialHand;
  engine::Ref<engine::SceneObject> HintCountTextGameObject;
  engine::Ref<engine::SceneObject> NoAdsGameObject;
  engine::Ref<engine::SceneObject> HintButtonGameObject, RestartButtonGameObject;
  engine::Ref<engine::SceneObject> LogicalHintButtonGameObject, LogicalRestartButtonGameObject;
  engine::Ref<engine::SceneObject> LogicalHomeButtonGameObject, LogicalHomeButtonForCloseGameObject;
  engine::Ref<engine::SceneObject> SoundButtonGameObject;
  engine::Ref<engine::SceneObject> RightArrowGameObject, LeftArrowGameObject;
  engine::Ref<engine::SceneObject> UISceneIndexGameObject;
  /// The menu's buttons (leaderboard, mute, no-ads): they take touches only while it is open.
  engine::Ref<engine::SceneObject> MenuRowGameObject;
  engine::Ref<engine::SceneObject> EmptyPanel;
  engine::Ref<engine::SceneObject> LeaderboardGameObject;
  /// The menu's way to the main menu, and the interface's root canvas (hidden under the main menu).
  engine::Ref<engine::SceneObject> MainMenuGameObject;
  engine::Ref<engine::SceneObject> InterfaceCanvasGameObject;
  /// A canvas above the dimming: the hint button and the hand rise into it
  /// during the hint tutorial, so the one thing to press stays bright.
  engine::Ref<engine::SceneObject> HintSpotlightCanvasGameObject;
  /// The full-screen image of the level-change fade (a FullScreenImage), inactive at rest.
  engine::Ref<engine::SceneObject> TransitionWhiteGameObject;
  /// Seconds after the last arrow press before the selected level loads.
  float LevelLoadCooldown = 0.8f;
  /// Seconds a change of touch state waits before the buttons change transparency.
  float TransparentWaitDuration = 0.4f;

  /// The fade's dark moment: the arrow choice counts as finished and an open
  /// menu closes (silently with pickedLevel).
  void OnScreenDark(bool pickedLevel);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  /// Lifts the hint button and the tutorial hand above the dimming, or puts them back.
  void SetHintSpotlight(bool on);
  /// The home and restart touch areas only (the hint tutorial keeps the hint one).
  void SetHomeRestartTouchAreas(bool on);
  /// Shows a panel (activated, fading in) and marks it open.
  static void BringPanel(ModalPanel* panel, bool UISceneManager::*open, bool hintRestartGo);
  /// What the interface restores once a panel has closed.
  static void PanelClosed(bool UISceneManager::*open, bool hintRestartGo);

  engine::Routine DelayedAction(float duration, std::function<void()> callback);
  void Trigger(const engine::Ref<engine::SceneObject>& o, const std::string& trigger) const;

  engine::Animator* _bottomUIPanelAnimator = nullptr;

  bool _noAdsOpen = false, _noHintsOpen = false, _asyncOpen = false;
  bool _waitingForHintDance = false;
  /// The frame update held the interface last frame (its switches are undone on release).
  bool _heldLastFrame = false;

  LevelArrows _arrows{*this, [this] { ArrowChoiceMade(); }};
  InGameMenu _menu{*this};
  ButtonTransparency _transparency{*this};
  /// Rests the home, restart and hint touch areas at once under a finger held on
  /// the board (the look follows after TransparentWaitDuration), and the other
  /// buttons a drag may pass over (RestUnderFinger).
  HeldFinger _finger{[this](bool on) { RestUnderFinger(!on); }};
  void RestUnderFinger(bool rest);
  /// The level arrows and the game canvas's back button, while a finger rests them.
  std::vector<engine::Ref<engine::UIImage>> _restedByFinger;
  void WakeRestedByFinger();
  LevelChangeFade _fade{*this};
  /// The arrows' choice stands: reported, and loaded under the level-change fade.
  void ArrowChoiceMade();
};
