/*
 * Turns the engine's mouse or touch state into board input; a touch begins or ends where this
 * frame's answer differs from the one saved in the previous late update.
 */
#include "board/InputHandler.h"

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"

bool InputHandler::IsTouching() {
  engine::EventSystem* events = engine::EventSystem::Current();
  if (IsPc) {
    if (!engine::Input::GetMouseButton(0)) return false;
    return !events || !events->IsPointerOverElement(engine::Input::MousePosition());
  }
  if (engine::Input::TouchCount() == 0) return false;
  if (!events) return true;
  if (events->IsPointerOverElement(engine::Input::GetTouch(0).position)) return false;
  // A selected element blocks the touch even when the finger is elsewhere; the mouse branch has no
  // such test.
  return events->Selected() == nullptr;
}

bool InputHandler::HasClicked() { return !_touchedLastFrame && IsTouching(); }

bool InputHandler::HasClickedUp() { return _touchedLastFrame && !IsTouching(); }

engine::Vec2 InputHandler::GetTouchPosition() {
  if (IsPc || engine::Input::TouchCount() == 0) return engine::Input::MousePosition();
  return engine::Input::GetTouch(0).position;
}

void InputHandler::OnLateUpdate() { _touchedLastFrame = IsTouching(); }
