// The level-change fade: every level change from the interface passes under a
// black screen (0.3 s to dark, a pause, the load, 0.3 s back), so the swap of
// one board for the next is never seen; the way to the main menu takes the same fade.
#pragma once
#include "engine/Math.h"
#include "engine/Routine.h"

class UISceneManager;

/// Owned by the interface manager, whose fade image it colours and on whose routines it runs.
class LevelChangeFade {
 public:
  /// To black, a pause, then back.
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kPauseSeconds = 0.2f;

  explicit LevelChangeFade(UISceneManager& ui) : _ui(ui) {}

  /// Darkens the screen, closes the menu, runs `during` (if valid) to its end,
  /// loads the next level (with pickedLevel the level the arrows chose),
  /// brightens again.
  void ToLevel(engine::Routine during, bool pickedLevel);
  /// The same fade around the main menu's load.
  void ToMainMenu();
  /// The way to the main menu has started and not yet brightened again.
  bool IsGoingToMainMenu() const { return _toMainMenu; }

  /// A change is darkening the screen, before its load takes over.
  bool IsChanging() const { return _changing; }
  /// A load asked for by the fade is under way.
  bool IsLoading() const { return _loading; }
  /// The level asked for is in.
  void LevelArrived() { _loading = false; }

 private:
  engine::Routine LevelTransition(engine::Routine during, bool pickedLevel);
  engine::Routine MainMenuTransition();
  /// The game canvas slides out if it is shown; true when it was.
  bool SlideGameCanvasOut();
  /// The fade image darkens from clear (shown first) or brightens to clear (then hidden).
  engine::Routine FadeScreen(bool toDark);
  engine::Routine ColorTransition(engine::Color startColor, engine::Color targetColor, float duration);
  void LoadLevel(bool pickedLevel);

  UISceneManager& _ui;
  bool _changing = false;
  bool _loading = false;
  bool _toMainMenu = false;
};
