// A finger held on the board (a touch that began off the interface's
// widgets). While it is held, the buttons it could pass over take no touches,
// so a drag that runs over Restart or Hint keeps the rope instead of handing
// the touch to the button; lifting it gives them their touches back at once.
// Both in-game interfaces (the game's and a level played by itself) follow it
// every frame; how the buttons look meanwhile is each interface's own.
#pragma once
#include <functional>
#include <utility>

class HeldFinger {
 public:
  /// Switches the guarded touch areas on (take touches) or off.
  using SetAreas = std::function<void(bool takeTouches)>;
  explicit HeldFinger(SetAreas setAreas) : _setAreas(std::move(setAreas)) {}

  /// Follows this frame's touch: the areas rest in the frame a finger is seen
  /// on the board and wake in the frame it lifts. With watching false (the
  /// level won, a menu open) any finger counts as lifted.
  void Follow(bool watching = true);
  /// Drops the held state without touching the areas: something else (a win,
  /// a panel, a tutorial) now decides them and gives them back when it is done.
  void Forget() {
    _held = false;
    _seconds = 0;
  }
  bool Held() const { return _held; }
  /// How long the finger has been held, in seconds (0 when none is).
  float HeldSeconds() const { return _seconds; }

 private:
  SetAreas _setAreas;
  bool _held = false;
  float _seconds = 0;
};
