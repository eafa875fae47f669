/*
 * Turns the player's settings and the window's place into keys of the save store and back. It
 * keeps no copy of the values: Get reads them anew each time. Set compares with Get, writes,
 * flushes if asked, and raises Changed last, so a listener calling Get sees the new values. The
 * window's place takes its own path, which flushes directly and raises no event.
 */
#include "flow/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/KeyValueStore.h"
#include "flow/GamePrefs.h"

namespace {

constexpr FloatPref kEffectsVolume{"Settings_EffectsVolume", 1.0f};
constexpr FloatPref kMusicVolume{"Settings_MusicVolume", 1.0f};
constexpr IntPref kFullscreen{"Settings_Fullscreen", 0};
constexpr IntPref kReducedMotion{"Settings_ReducedMotion", 0};
constexpr IntPref kColourSafe{"Settings_ColourSafe", 0};
constexpr IntPref kWindowX{"Window_X", 0};
constexpr IntPref kWindowY{"Window_Y", 0};
constexpr IntPref kWindowWidth{"Window_Width", 0};
constexpr IntPref kWindowHeight{"Window_Height", 0};

// The finite test comes first because clamp would let NaN through: NaN gives 1, 1.7 gives 1 and
// -0.2 gives 0.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

}  // namespace

SettingsValues Settings::Get() {
  SettingsValues v;
  v.effectsVolume = Volume(GamePrefs::GetFloat(kEffectsVolume));
  v.musicVolume = Volume(GamePrefs::GetFloat(kMusicVolume));
  v.fullscreen = GamePrefs::GetInt(kFullscreen) != 0;
  v.reducedMotion = GamePrefs::GetInt(kReducedMotion) != 0;
  v.colourSafe = GamePrefs::GetInt(kColourSafe) != 0;
  return v;
}

void Settings::Set(const SettingsValues& values, bool store) {
  SettingsValues v = values;
  v.effectsVolume = Volume(v.effectsVolume);
  v.musicVolume = Volume(v.musicVolume);
  // Compared after clamping, so asking for 1.4 when 1 is stored changes nothing.
  bool changed = !(v == Get());
  if (changed) {
    GamePrefs::SetFloat(kEffectsVolume, v.effectsVolume);
    GamePrefs::SetFloat(kMusicVolume, v.musicVolume);
    GamePrefs::SetInt(kFullscreen, v.fullscreen ? 1 : 0);
    GamePrefs::SetInt(kReducedMotion, v.reducedMotion ? 1 : 0);
    GamePrefs::SetInt(kColourSafe, v.colourSafe ? 1 : 0);
  }
  // Does not depend on changed: a slider's last call may repeat the value already written by an
  // unflushed one, and that still has to be flushed.
  if (store && GamePrefs::HasUnflushedChanges()) GamePrefs::Flush();
  if (changed) Changed().Raise();
}

engine::Event<>& Settings::Changed() {
  static engine::Event<> changed;
  return changed;
}

engine::RenderBackend::WindowPlacement Settings::Window() {
  engine::RenderBackend::WindowPlacement p;
  // The width key stands for all four; without it the place is returned as not valid.
  if (!GamePrefs::Store().HasKey(kWindowWidth.key)) return p;
  p.x = GamePrefs::GetInt(kWindowX);
  p.y = GamePrefs::GetInt(kWindowY);
  p.width = GamePrefs::GetInt(kWindowWidth);
  p.height = GamePrefs::GetInt(kWindowHeight);
  p.valid = p.width > 0 && p.height > 0;
  return p;
}

void Settings::SetWindow(const engine::RenderBackend::WindowPlacement& place) {
  if (!place.valid || place.width <= 0 || place.height <= 0) return;
  engine::RenderBackend::WindowPlacement now = Window();
  // An unchanged place costs no write or flush.
  if (now.valid && now.x == place.x && now.y == place.y && now.width == place.width && now.height == place.height)
    return;
  GamePrefs::SetInt(kWindowX, place.x);
  GamePrefs::SetInt(kWindowY, place.y);
  GamePrefs::SetInt(kWindowWidth, place.width);
  GamePrefs::SetInt(kWindowHeight, place.height);
  GamePrefs::Flush();
}

std::string Settings::Describe(const SettingsValues& v) {
  char text[256];
  std::snprintf(text, sizeof text,
                "effectsVolume %.2f\nmusicVolume %.2f\nfullscreen %s\nreducedMotion %s\ncolourSafe %s\n",
                v.effectsVolume, v.musicVolume, v.fullscreen ? "on" : "off", v.reducedMotion ? "on" : "off",
                v.colourSafe ? "on" : "off");
  return text;
}
