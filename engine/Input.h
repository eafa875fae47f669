// Input of the frame: touches with phases (the mouse is reported as the first
// touch when no finger is down) and keys pressed / held / released this frame.
// Screen points are pixels, y up from the bottom-left.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // pixels, y up
  TouchPhase phase = TouchPhase::Began;
};

/// One raw input event as the platform or a script delivers it.
struct InputEvent {
  enum class Type { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
  Type type = Type::MouseMove;
  Vec2 position;  // pixels, y up
  int fingerId = 0;
  std::string key;  // "A".."Z", "Escape", ...
};

/// The engine's input state, rebuilt once per frame from queued events.
class InputState {
 public:
  void Queue(const InputEvent& e) { queue_.push_back(e); }
  /// Applies the queued events for a new frame.
  void Poll();
  void Clear();

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch i of this frame; a default touch when there is no such touch.
  Touch GetTouch(int i) const { return i >= 0 && i < TouchCount() ? touches_[i] : Touch{}; }
  /// The button is down; false from the frame it is released in, like keys.
  bool MouseHeld() const { return mouseHeld_ && !mouseEnded_; }
  Vec2 MousePosition() const { return mouse_; }
  bool Key(const std::string& k) const { return held_.count(k) != 0; }
  bool KeyDown(const std::string& k) const { return down_.count(k) != 0; }
  bool KeyUp(const std::string& k) const { return up_.count(k) != 0; }
  bool multiTouchEnabled = true;

 private:
  struct Finger {
    int id;
    Vec2 pos;
    TouchPhase phase;
    bool moved;
  };
  std::vector<InputEvent> queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool mouseHeld_ = false, mouseBegan_ = false, mouseEnded_ = false, mouseMoved_ = false;
  Vec2 mouse_;
  std::set<std::string> held_, down_, up_;
};

/// Static access to the running engine's input.
class Input {
 public:
  static int TouchCount();
  static Touch GetTouch(int i);
  static bool GetMouseButton(int button);
  static Vec2 MousePosition();
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  static void SetMultiTouchEnabled(bool on);
};

/// Takes the frame's first touch right after the input poll, before any
/// component sees it: the interface toolkit's event system (engine/ui/) is one,
/// installed on the engine when an interface scene switches it on.
class TouchRouter {
 public:
  virtual ~TouchRouter() = default;
  virtual void ProcessFrame() = 0;
};

}  // namespace engine
