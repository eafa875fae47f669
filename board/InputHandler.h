// The touch questions the board asks: touching, began, ended, where.
#pragma once
#include "board/BoardRun.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Math.h"

/// Static queries over the engine's first touch; a touch over an interface element
/// (or while one is selected) is not a touch on the board. One component in the
/// running scenes keeps the state of the last frame.
class InputHandler : public engine::Component {
 public:
  /// Read the mouse instead of touches; nothing in the game sets it.
  static inline bool IsPc = false;

  /// A touch is on the board now.
  static bool IsTouching();
  /// A touch on the board began in this frame.
  static bool HasClicked();
  /// A touch on the board ended in this frame.
  static bool HasClickedUp();
  /// Screen position of the first touch, in pixels (y up).
  static engine::Vec2 GetTouchPosition();
  /// Forgets the last frame (a new run in the same process).
  static void Reset() { _touchedLastFrame = false; }

  void OnLateUpdate() override;

 private:
  static inline engine::KeptValue<&BoardRun::touchedLastFrame> _touchedLastFrame;
};
