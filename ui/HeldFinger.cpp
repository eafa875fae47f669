#include "ui/HeldFinger.h"

#include "board/InputHandler.h"
#include "engine/Time.h"

void HeldFinger::Follow(bool watching) {
  // IsTouching ignores a touch over a widget or one that began on a button,
  // so pressing Restart itself never rests Restart.
  bool held = watching && InputHandler::IsTouching();
  _seconds = held ? _seconds + engine::Time::DeltaTime() : 0;
  if (held == _held) return;
  _held = held;
  if (_setAreas) _setAreas(!held);
}
