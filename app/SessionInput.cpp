#include "app/SessionInput.h"

void QueueSessionTouch(engine::Engine& e, SessionPhase phase, engine::Vec2 px) {
  engine::InputEvent ev;
  ev.type = phase == SessionPhase::Down ? engine::InputEvent::Type::MouseDown
            : phase == SessionPhase::Up ? engine::InputEvent::Type::MouseUp
                                        : engine::InputEvent::Type::MouseMove;
  ev.position = px;
  e.QueueInput(ev);
}

void QueueSessionKey(engine::Engine& e, const std::string& name, bool down) {
  engine::InputEvent ev;
  ev.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
  ev.key = name;
  e.QueueInput(ev);
}
