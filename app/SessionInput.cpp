/*
 * Turns touches, key changes and presses on named widgets into engine input events and queues
 * them. A widget press becomes a mouse event at the widget's centre, so it takes the same route as
 * a touch. The point is remembered by widget name between the down and the up.
 */
#include "app/SessionInput.h"

#include <map>

#include "engine/ui/WidgetQuery.h"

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

bool QueueSessionPress(engine::Engine& e, const std::string& name, bool down, std::string& error) {
  // Where each pressed widget was when its press went down: the press lets go
  // there even if the widget moved or went away in between.
  static std::map<std::string, engine::Vec2> pressedAt;
  engine::WidgetInfo w;
  if (down) {
    if (!engine::FindWidget(e, name, w)) {
      error = "press \"" + name + "\": no active widget has that name";
      return false;
    }
    // A second down on the same name before its up replaces the remembered point.
    pressedAt[name] = w.rect.Center();
    QueueSessionTouch(e, SessionPhase::Down, w.rect.Center());
    return true;
  }
  auto it = pressedAt.find(name);
  engine::Vec2 at = it != pressedAt.end() ? it->second : engine::Vec2{};
  // An up with no recorded down falls back to the widget's present centre, and fails if the widget
  // cannot be found.
  if (it == pressedAt.end()) {
    if (!engine::FindWidget(e, name, w)) {
      error = "press \"" + name + "\": no active widget has that name";
      return false;
    }
    at = w.rect.Center();
  } else {
    // Forgotten once used, so a later press cannot release at an old position.
    pressedAt.erase(it);
  }
  QueueSessionTouch(e, SessionPhase::Up, at);
  return true;
}
