// The interface event system: which widget a touch presses, and whether a
// screen point is over the interface (so the board leaves that touch alone).
#pragma once
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Engine;
class UIGraphic;
class UIButton;

/// Something on screen that takes pointer input away from the board.
class UIHitTarget {
 public:
  virtual ~UIHitTarget() = default;
  virtual bool HitsScreenPoint(Vec2 screenPx) const = 0;
};

/// The interface event system: present once a scene creates it. Each frame,
/// right after the input poll, it gives the first touch to the topmost widget
/// that takes touches: that widget's button shows the press and clicks when the
/// touch ends on it. A touch a widget took stays selected until it ends, so it
/// never reaches the board even when it slides off the widget.
class EventSystem final : public TouchRouter {
 public:
  explicit EventSystem(Engine* engine = nullptr) : engine_(engine) {}
  /// The running engine's event system, or null if none was switched on.
  static EventSystem* Current();
  void Register(UIHitTarget* t);
  void Unregister(UIHitTarget* t);
  /// Over a registered target or a widget that takes touches.
  bool IsPointerOverElement(Vec2 screenPx) const;
  /// The topmost active graphic that takes touches under the point, or null.
  UIGraphic* Raycast(Vec2 screenPx) const;
  /// Presses, releases and clicks for this frame's first touch.
  void ProcessFrame() override;
  /// The selected interface element (a pressed button), or null.
  Object* Selected() const { return selected_.get(); }
  void SetSelected(Object* o) { selected_ = Ref<Object>(o); }

 private:
  std::vector<UIHitTarget*> targets_;
  Ref<Object> selected_;
  Engine* engine_ = nullptr;
  // The touch a widget took: what it selected and the button it presses.
  Ref<Object> tookSelection_;
  Ref<UIButton> pressedButton_;
};

/// Switches the interface event system on for this engine (an interface scene does it).
EventSystem& EnableEventSystem(Engine& e);
void DisableEventSystem(Engine& e);
/// The engine's event system, or null when it is off.
EventSystem* GetEventSystem(Engine& e);

}  // namespace engine
