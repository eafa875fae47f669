#include "flow/SettingsKeeper.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/Settings.h"

namespace {
bool Same(const engine::RenderBackend::WindowPlacement& a, const engine::RenderBackend::WindowPlacement& b) {
  return a.valid == b.valid && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void SettingsKeeper::OnStart() {
  listener_ = Settings::Changed().Add([this] { Apply(); });
  engine::RenderBackend* r = GetEngine().Renderer();
  if (r && !r->IsHeadless()) {
    r->SetWindowPlacement(Settings::Window());
    // Read back after placing, so that wherever the window really opened does not count as a move.
    seen_ = r->GetWindowPlacement();
  }
  stillFor_ = -1;  // where it opened needs no storing
  Apply();
}

void SettingsKeeper::OnDestroy() {
  if (listener_ >= 0) Settings::Changed().Remove(listener_);
}

void SettingsKeeper::Apply() {
  SettingsValues v = Settings::Get();
  engine::Audio::SetMixGain(engine::AudioMix::Effects, v.effectsVolume);
  engine::Audio::SetMixGain(engine::AudioMix::Music, v.musicVolume);
  engine::RenderBackend* r = GetEngine().Renderer();
  if (r && !r->IsHeadless() && r->IsFullscreen() != v.fullscreen) {
    r->SetFullscreen(v.fullscreen);
    fullscreenFor_ = 0;
  }
}

void SettingsKeeper::CheckFullscreen() {
  engine::RenderBackend* r = GetEngine().Renderer();
  if (!r || fullscreenFor_ < 0) return;
  fullscreenFor_ += engine::Time::DeltaTime();
  if (fullscreenFor_ < kFullscreenCheckSeconds) return;
  fullscreenFor_ = -1;
  SettingsValues v = Settings::Get();
  if (r->IsFullscreen() == v.fullscreen && r->FillsItsWindow()) return;
  // Not granted: back to the window as it was, and the setting says so.
  engine::Log::Warning(kFullscreenRefused);
  if (r->IsFullscreen()) r->SetFullscreen(false);
  r->FitToWindow();
  v.fullscreen = false;
  Settings::Set(v);
  fullscreenFor_ = -1;  // the way back needs no check of its own
}

void SettingsKeeper::OnUpdate() {
  engine::RenderBackend* r = GetEngine().Renderer();
  if (!r || r->IsHeadless()) return;
  if (engine::Input::GetKeyDown("F11")) {
    SettingsValues v = Settings::Get();
    v.fullscreen = !v.fullscreen;
    Settings::Set(v);
  } else if (engine::Input::GetKeyDown("Escape") && Settings::Get().fullscreen) {
    // The usual way out of fullscreen; the key still closes a panel or the menu too.
    SettingsValues v = Settings::Get();
    v.fullscreen = false;
    Settings::Set(v);
  }
  CheckFullscreen();
  // The windowed place only: a fullscreen window's size is the desktop's.
  if (r->IsFullscreen()) return;
  engine::RenderBackend::WindowPlacement now = r->GetWindowPlacement();
  if (!Same(now, seen_)) {
    seen_ = now;
    stillFor_ = 0;
    return;
  }
  if (stillFor_ < 0) return;  // already stored
  stillFor_ += engine::Time::DeltaTime();
  if (stillFor_ >= kSettleSeconds) {
    Settings::SetWindow(now);
    stillFor_ = -1;
  }
}
