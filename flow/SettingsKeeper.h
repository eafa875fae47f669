// Applies the stored settings: the volumes of the effects and the music at
// once, whenever they change. And keeps the window's: on start the window goes
// back to its remembered place and fullscreen state, F11 toggles fullscreen, and
// a window the player moved or resized is remembered once it has been still
// for half a second. Does nothing on a backend with no window.
#pragma once
#include "engine/Component.h"
#include "engine/RenderBackend.h"

class SettingsKeeper : public engine::Component {
 public:
  /// Seconds a moved or resized window must stay put before it is stored.
  static constexpr float kSettleSeconds = 0.5f;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Apply();
  engine::RenderBackend::WindowPlacement seen_;
  float stillFor_ = 0;
  int listener_ = -1;
};
