// Applies the stored settings: the volumes of the effects and the music at
// once, whenever they change. And keeps the window's: on start the window goes
// back to its remembered place and fullscreen state, F11 toggles fullscreen,
// Escape leaves it, and a window the player moved or resized is remembered once
// it has been still for half a second. A fullscreen change that the window
// system did not really make (no window manager: the window kept its size) is
// taken back and not kept, so no later start opens broken. Does nothing on a
// backend with no window.
#pragma once
#include "engine/Component.h"
#include "engine/RenderBackend.h"

class SettingsKeeper : public engine::Component {
 public:
  /// Seconds a moved or resized window must stay put before it is stored.
  static constexpr float kSettleSeconds = 0.5f;
  /// Seconds a fullscreen change has to show in the real window before it counts.
  static constexpr float kFullscreenCheckSeconds = 0.5f;
  static constexpr const char* kFullscreenRefused = "Fullscreen did not take effect; staying in a window";

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Apply();
  /// Takes a fullscreen change back when the real window did not follow it.
  void CheckFullscreen();
  engine::RenderBackend::WindowPlacement seen_;
  /// Seconds since the last fullscreen change, while it waits for its check; -1 when none does.
  float fullscreenFor_ = -1;
  float stillFor_ = 0;
  int listener_ = -1;
};
