// SDL events to PlatformEvent: window state, left mouse button, fingers, keys.
#include "engine/sdl/SdlRenderBackend.h"

namespace engine {

// Drops events that Translate does not map and stops at the first one it does, so one call yields
// at most one event. False means the queue ran dry or there is no window; call again until then.
bool SdlRenderBackend::PollEvent(PlatformEvent& out) {
  if (!window_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (Translate(e, out)) return true;
  return false;
}

Vec2 SdlRenderBackend::WindowToDrawable(float x, float y) const {
  // On high-density screens the drawable has more pixels than the window has points.
  int ww = 0, wh = 0;
  // A window 800 points wide with a drawable of 1600 gives a factor of 2, so x = 100 becomes 200.
  // A zero size falls back to a factor of 1 instead of dividing by zero.
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = ww > 0 ? static_cast<float>(Width()) / ww : 1.f;
  float sy = wh > 0 ? static_cast<float>(Height()) / wh : 1.f;
  return {x * sx, y * sy};
}

bool SdlRenderBackend::Translate(const SDL_Event& e, PlatformEvent& out) const {
  using T = PlatformEvent::Type;
  // Clears what an earlier event left in out, even when this one ends up ignored.
  out = PlatformEvent{};
  switch (e.type) {
    case SDL_QUIT:
      out.type = T::Quit;
      return true;
    case SDL_APP_DIDENTERBACKGROUND:
      out.type = T::Minimized;
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      out.type = T::Restored;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.type = T::Quit; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = T::FocusLost; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = T::FocusGained; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = T::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED: out.type = T::Restored; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = T::Resized;
          // The drawable's pixels are reported, not the event's own size, which is in window
          // points.
          out.width = Width();
          out.height = Height();
          return true;
        default: return false;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
      out.posPx = WindowToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = T::MouseMove;
      out.posPx = WindowToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // The reverse of the mouse check above: a finger event made from the mouse is dropped, since
      // the mouse event itself is handled.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      out.type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
      out.posPx = {e.tfinger.x * Width(), e.tfinger.y * Height()};  // SDL gives 0..1 of the window
      // Keeps the low 31 bits of SDL's 64-bit id, so the result fits an int and is not negative.
      out.touchId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;  // a held key is one press
      const char* name = SDL_GetKeyName(e.key.keysym.sym);  // letters come uppercase
      // Keys are passed on by name, so one that SDL has no name for is ignored.
      if (!name || !*name) return false;
      out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
      out.key = name;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
