// The window's place on the desktop and fullscreen, for a game that remembers them.
#include "engine/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <string>

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define KAVELI_X11_GEOMETRY 1
#endif

namespace engine {

RenderBackend::WindowPlacement SdlRenderBackend::GetWindowPlacement() const {
  WindowPlacement p;
  if (!window_) return p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  p.valid = p.width > 0 && p.height > 0;
  return p;
}

void SdlRenderBackend::SetWindowPlacement(const WindowPlacement& p) {
  if (!window_ || !p.valid || p.width <= 0 || p.height <= 0) return;
  // A place remembered on a screen that is gone must not leave the window out of reach.
  int display = 0;
  SDL_Rect bounds{0, 0, 0, 0};
  bool found = false;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayUsableBounds(i, &b) != 0) continue;
    // Tests a point 16 below the top edge at the middle of the width, about where a title bar can
    // be grabbed. With x = 1800 and width 400 the point is at 2000: outside a screen spanning 0 to
    // 1920, inside one that starts at 1920, where x is then clamped to 1920.
    if (p.x + p.width / 2 >= b.x && p.x + p.width / 2 < b.x + b.w && p.y + 16 >= b.y && p.y + 16 < b.y + b.h) {
      bounds = b;
      display = i;
      found = true;
      break;
    }
  }
  if (!found && SDL_GetDisplayUsableBounds(display, &bounds) != 0) return;
  int w = std::min(p.width, std::max(bounds.w, 64));
  int h = std::min(p.height, std::max(bounds.h, 64));
  // std::clamp needs its upper bound no lower than its lower one, hence the max with 0. With no
  // matching screen the window is centred on display 0.
  int x = found ? std::clamp(p.x, bounds.x, bounds.x + std::max(0, bounds.w - w)) : bounds.x + (bounds.w - w) / 2;
  int y = found ? std::clamp(p.y, bounds.y, bounds.y + std::max(0, bounds.h - h)) : bounds.y + (bounds.h - h) / 2;
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, x, y);
}

bool SdlRenderBackend::SetFullscreen(bool on) {
  if (!window_) return false;
  return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlRenderBackend::SetClipboardText(const std::string& text) {
  return window_ && SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlRenderBackend::ClipboardText(std::string& out) const {
  if (!window_ || !SDL_HasClipboardText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  out = text;
  SDL_free(text);
  return true;
}

bool SdlRenderBackend::RealWindowSize(int& width, int& height) const {
#ifdef KAVELI_X11_GEOMETRY
  // SDL takes a fullscreen request as done and reports the desktop's size at once;
  // with no window manager the X window keeps its old size, so ask the X server.
  // libX11 is already loaded by SDL: look its call up there, linking nothing more.
  if (!window_) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  using GetGeometry = int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  static GetGeometry getGeometry = [] {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
  }();
  if (!getGeometry) return false;
  Window root;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return width > 0 && height > 0;
#else
  (void)width;
  (void)height;
  return false;
#endif
}

bool SdlRenderBackend::FillsItsWindow() const {
  int w = 0, h = 0, sw = 0, sh = 0;
  if (!RealWindowSize(w, h)) return true;  // nothing better to ask than SDL itself
  SDL_GetWindowSize(window_, &sw, &sh);
  return w == sw && h == sh;
}

void SdlRenderBackend::FitToWindow() {
  int w = 0, h = 0, sw = 0, sh = 0;
  if (!RealWindowSize(w, h)) return;
  SDL_GetWindowSize(window_, &sw, &sh);
  if (w != sw || h != sh) SDL_SetWindowSize(window_, w, h);
}

bool SdlRenderBackend::IsFullscreen() const {
  // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace engine
