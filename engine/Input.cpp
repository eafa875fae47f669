/*
 * Turns queued raw events into one frame's view of touches, mouse and keys. Poll() first ages the
 * last frame's state, then applies events in order until one conflicts with what this frame
 * already shows, and finally rebuilds the touch list. The static Input calls read that result from
 * the current engine, falling back to zero, false or a default value without one.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// Drops waiting events as well; mouse_ and multiTouchEnabled keep their values.
void InputState::Clear() {
  queue_.clear();
  fingers_.clear();
  touches_.clear();
  mouseHeld_ = mouseBegan_ = mouseEnded_ = mouseMoved_ = false;
  held_.clear();
  down_.clear();
  up_.clear();
}

void InputState::Poll() {
  down_.clear();
  up_.clear();
  // Ended fingers stayed listed for one frame so readers could see them; dropping them now also
  // frees their ids for a new TouchDown.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; }),
                 fingers_.end());
  for (auto& f : fingers_) {
    f.phase = TouchPhase::Stationary;
    f.moved = false;
  }
  // mouseHeld_ outlives the release by one frame, and MouseHeld() masks it meanwhile.
  if (mouseEnded_) mouseHeld_ = false;
  mouseBegan_ = mouseEnded_ = mouseMoved_ = false;

  auto finger = [this](int id) -> Finger* {
    for (auto& f : fingers_)
      if (f.id == id) return &f;
    return nullptr;
  };
  // An event that would undo something begun in this frame waits for the next
  // frame, so a press and release in one batch still shows as a frame of press.
  size_t i = 0;
  for (; i < queue_.size(); ++i) {
    const InputEvent& e = queue_[i];
    bool stop = false;
    switch (e.type) {
      case InputEvent::Type::MouseDown:
        // With down, up, down queued together, three polls show press, release and press again.
        if (mouseEnded_) { stop = true; break; }
        if (!mouseHeld_) mouseBegan_ = true;
        mouseHeld_ = true;
        mouse_ = e.position;
        break;
      case InputEvent::Type::MouseMove:
        if (mouseEnded_) { stop = true; break; }
        if (!(mouse_ == e.position)) mouseMoved_ = true;
        mouse_ = e.position;
        break;
      case InputEvent::Type::MouseUp:
        if (mouseBegan_) { stop = true; break; }
        // A release without a press is ignored, so no stray Ended touch appears.
        if (!mouseHeld_) break;
        mouseEnded_ = true;
        mouse_ = e.position;
        break;
      case InputEvent::Type::TouchDown: {
        Finger* f = finger(e.fingerId);
        if (f && f->phase == TouchPhase::Ended) { stop = true; break; }
        // A repeated TouchDown for a finger still down changes nothing.
        if (!f) fingers_.push_back({e.fingerId, e.position, TouchPhase::Began, false});
        break;
      }
      case InputEvent::Type::TouchMove: {
        Finger* f = finger(e.fingerId);
        if (!f) break;
        if (f->phase == TouchPhase::Ended) { stop = true; break; }
        if (!(f->pos == e.position)) f->moved = true;
        f->pos = e.position;
        // Began survives a move in the same frame, so readers don't miss the start; only the
        // position changes.
        if (f->phase != TouchPhase::Began) f->phase = f->moved ? TouchPhase::Moved : TouchPhase::Stationary;
        break;
      }
      case InputEvent::Type::TouchUp: {
        Finger* f = finger(e.fingerId);
        if (!f) break;
        if (f->phase == TouchPhase::Began) { stop = true; break; }
        f->pos = e.position;
        f->phase = TouchPhase::Ended;
        break;
      }
      case InputEvent::Type::KeyDown:
        if (up_.count(e.key)) { stop = true; break; }
        // Key repeats while held must not count as new presses.
        if (!held_.count(e.key)) down_.insert(e.key);
        held_.insert(e.key);
        break;
      case InputEvent::Type::KeyUp:
        if (down_.count(e.key)) { stop = true; break; }
        if (held_.erase(e.key)) up_.insert(e.key);
        break;
    }
    // Leaves i at the event that has to wait, so the erase below keeps it and all later events in
    // order.
    if (stop) break;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(i));

  touches_.clear();
  for (auto& f : fingers_) {
    touches_.push_back({f.id, f.pos, f.phase});
    // The other fingers stay tracked in fingers_, just unreported.
    if (!multiTouchEnabled) break;
  }
  if (touches_.empty() && (mouseHeld_ || mouseEnded_)) {
    // Began comes first: a press and drag in one batch reports Began, not Moved.
    TouchPhase p = mouseBegan_ ? TouchPhase::Began
                   : mouseEnded_ ? TouchPhase::Ended
                   : mouseMoved_ ? TouchPhase::Moved
                                 : TouchPhase::Stationary;
    touches_.push_back({0, mouse_, p});
  }
}

namespace {
InputState* Current() {
  auto* e = Engine::Current();
  return e ? &e->GetInput() : nullptr;
}
}  // namespace

int Input::TouchCount() { return Current() ? Current()->TouchCount() : 0; }
Touch Input::GetTouch(int i) { return Current() ? Current()->GetTouch(i) : Touch{}; }
bool Input::GetMouseButton(int button) { return button == 0 && Current() && Current()->MouseHeld(); }
Vec2 Input::MousePosition() { return Current() ? Current()->MousePosition() : Vec2{}; }
bool Input::GetKey(const std::string& key) { return Current() && Current()->Key(key); }
bool Input::GetKeyDown(const std::string& key) { return Current() && Current()->KeyDown(key); }
bool Input::GetKeyUp(const std::string& key) { return Current() && Current()->KeyUp(key); }
void Input::SetMultiTouchEnabled(bool on) {
  if (Current()) Current()->multiTouchEnabled = on;
}

}  // namespace engine
