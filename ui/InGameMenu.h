// The in-game menu behind the home button: the top and bottom bars slide to
// open it, the catcher behind it closes it, and its row (leaderboard, mute,
// no ads) takes touches only while it is open. The main camera zooms out
// while it is open.
#pragma once
#include "engine/Routine.h"

namespace engine {
class Animator;
}
class UISceneManager;

/// Owned by the interface manager, whose widgets it moves and on whose routines it runs.
class InGameMenu {
 public:
  /// Home presses within this time of the last menu change are ignored.
  static constexpr float kMenuChangeSeconds = 0.3f;

  explicit InGameMenu(UISceneManager& ui) : _ui(ui) {}

  /// The bars' animators (found once the interface is built).
  void BindBars(engine::Animator* top, engine::Animator* bottom);
  /// Wires the menu's row and catcher and leaves the row untouchable.
  void WireButtons();

  /// Opens or closes the menu; `silent` closes it without its sound (a level was picked).
  void Toggle(bool silent);
  /// Closes an open menu at once, even one just opened (before a panel, under the fade).
  void CloseNow(bool silent);
  bool IsOpen() const { return _open; }

  // The row's buttons and the catcher.
  void LeaderboardButton();
  void MuteButton();
  void NoAdButton();
  void CatcherClick();
  /// The mute button's mark shows (muted) or not.
  void ShowMuteMark(bool on);

 private:
  void SetRowTouchable(bool on);
  engine::Routine ChangeDelay();

  UISceneManager& _ui;
  engine::Animator* _topBar = nullptr;
  engine::Animator* _bottomBar = nullptr;
  bool _open = false;
  bool _changing = false;
};
