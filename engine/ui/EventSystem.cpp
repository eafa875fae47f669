/*
 * Routes the first touch of each frame to interface buttons and answers whether a screen point
 * lies over the interface. ProcessFrame finds the topmost graphic with Raycast when a touch
 * begins, remembers the button it belongs to, and follows that button until the touch ends. The
 * selection made by a touch outlasts its final frame and is dropped on the next one. Registered
 * hit targets count only for IsPointerOverElement; they are not owned here and must be
 * unregistered before they die.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

EventSystem* EventSystem::Current() {
  auto* e = Engine::Current();
  return e ? GetEventSystem(*e) : nullptr;
}

EventSystem& EnableEventSystem(Engine& e) {
  if (!GetEventSystem(e)) e.SetTouchRouter(std::make_unique<EventSystem>(&e));
  return *GetEventSystem(e);
}
void DisableEventSystem(Engine& e) { e.SetTouchRouter(nullptr); }
EventSystem* GetEventSystem(Engine& e) { return dynamic_cast<EventSystem*>(e.GetTouchRouter()); }
void EventSystem::Register(UIHitTarget* t) { targets_.push_back(t); }
void EventSystem::Unregister(UIHitTarget* t) { targets_.erase(std::remove(targets_.begin(), targets_.end(), t), targets_.end()); }
bool EventSystem::IsPointerOverElement(Vec2 screenPx) const {
  for (auto* t : targets_)
    if (t->HitsScreenPoint(screenPx)) return true;
  return Raycast(screenPx) != nullptr;
}

UIGraphic* EventSystem::Raycast(Vec2 screenPx) const {
  if (!engine_) return nullptr;
  auto canvases = CanvasesInOrder(*engine_);
  // Canvases and graphics come in drawing order, so walking both backwards meets the topmost one
  // first.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    auto graphics = (*c)->Graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget) continue;
      RectTransform* r = (*g)->GetRectTransform();
      if (r && r->ContainsScreenPoint(screenPx)) return *g;
    }
  }
  return nullptr;
}

namespace {
// The button a touch on this graphic presses: on its object or a parent.
UIButton* ButtonOf(UIGraphic* g) { return g ? g->Owner()->GetComponentInParent<UIButton>() : nullptr; }
}  // namespace

void EventSystem::ProcessFrame() {
  if (!engine_) return;
  InputState& in = engine_->GetInput();
  UIButton* pressed = pressedButton_.get();
  if (in.TouchCount() == 0) {
    // The touch ended last frame; the board may have the next one.
    if (pressed) pressed->SetPressed(false, false);
    // Only a selection this touch made is cleared; one set since through SetSelected stays.
    if (tookSelection_ && selected_.get() == tookSelection_.get()) selected_ = Ref<Object>();
    tookSelection_ = Ref<Object>();
    pressedButton_ = Ref<UIButton>();
    return;
  }
  Touch t = in.GetTouch(0);
  if (t.phase == TouchPhase::Began) {
    // A new touch in the frame after the last one ended: forget that one first.
    if (pressed) pressed->SetPressed(false, false);
    pressedButton_ = Ref<UIButton>();
    if (tookSelection_ && selected_.get() == tookSelection_.get()) selected_ = Ref<Object>();
    tookSelection_ = Ref<Object>();
    UIGraphic* hit = Raycast(t.position);
    if (!hit) return;
    UIButton* b = ButtonOf(hit);
    Object* taken = hit;
    // A graphic without a usable button still takes the touch and is selected itself, but nothing
    // gets pressed.
    if (b && b->IsActiveAndEnabled() && b->interactable) {
      pressedButton_ = Ref<UIButton>(b);
      b->SetPressed(true, true);
      taken = b;
    }
    selected_ = tookSelection_ = Ref<Object>(taken);
    return;
  }
  if (!pressed) return;
  UIGraphic* over = Raycast(t.position);
  bool onIt = over && ButtonOf(over) == pressed;
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
    // The press is undone and forgotten before Click, so the click's handlers find no button held.
    pressed->SetPressed(false, false);
    pressedButton_ = Ref<UIButton>();
    if (t.phase == TouchPhase::Ended && onIt && pressed->IsActiveAndEnabled() && pressed->interactable)
      pressed->Click();
    return;
  }
  // Sliding off removes the pressed look but keeps the button, so sliding back and releasing there
  // still clicks.
  pressed->SetPressed(true, onIt);
}

}  // namespace engine
