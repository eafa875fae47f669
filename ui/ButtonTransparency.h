// Button transparency: a finger held on the board fades the bottom bar and the
// hint and restart buttons back so the board shows through; lifting it brings
// them back. Each change waits the interface's TransparentWaitDuration, one
// change at a time. Only the look: the touch areas rest under the finger at
// once (HeldFinger), so a quick drag over a button keeps the rope.
#pragma once
#include "engine/Routine.h"

class UISceneManager;

/// Owned by the interface manager, whose buttons and touch areas it changes
/// and on whose routines it runs.
class ButtonTransparency {
 public:
  explicit ButtonTransparency(UISceneManager& ui) : _ui(ui) {}

  /// Asks for a change when the touch state and the buttons disagree.
  void FollowTouch();
  /// Starts a change of the buttons to transparent or back.
  void Change();
  /// While the interface is held the buttons rest opaque: the flag and the animators both.
  void Forget();
  /// A change is under way (the interface waits for it).
  bool IsChanging() const { return _changing; }
  /// The buttons are in their transparent state.
  bool IsTransparent() const { return _transparent; }

 private:
  engine::Routine Timer();

  UISceneManager& _ui;
  engine::RoutineHandle _routine;
  bool _changing = false;
  bool _transparent = false;
  bool _asked = false;
};
