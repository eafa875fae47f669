// The player's settings, kept in the save database beside the progress and
// applied at once: effect and music volume, fullscreen, reduced motion, the
// colour-blind-safe palette, and where the window was.
//
// Keys (in the game's one store, flow/GamePrefs.h):
//   Settings_EffectsVolume  float 1   0..1, multiplies every sound effect
//   Settings_MusicVolume    float 1   0..1, multiplies the music
//   Settings_Fullscreen     int   0   1: the window fills the desktop
//   Settings_ReducedMotion  int   0   1: shorter zooms, no screen pulses
//   Settings_ColourSafe     int   0   1: the palette for colour-blind players
//   Window_X, Window_Y      int       the window's top-left corner on the desktop
//   Window_Width, Window_Height int   the window's size; missing until it was moved or resized
// A change is written and flushed at once; nothing is written at quit.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/RenderBackend.h"

struct SettingsValues {
  float effectsVolume = 1;
  float musicVolume = 1;
  bool fullscreen = false;
  bool reducedMotion = false;
  bool colourSafe = false;
  bool operator==(const SettingsValues&) const = default;
};

class Settings {
 public:
  /// The stored settings; missing keys read as the defaults, volumes kept within 0..1.
  static SettingsValues Get();
  /// Writes the values (volumes clamped) and raises Changed when anything
  /// changed; with store, flushes them too (a slider being dragged passes false
  /// and stores when the finger lifts).
  static void Set(const SettingsValues& values, bool store = true);
  /// Raised after Set changed a value; listeners apply it (volumes, palette, window).
  static engine::Event<>& Changed();

  static bool ReducedMotion() { return Get().reducedMotion; }
  /// A camera zoom as reduced motion plays it: a third of the time and of the change.
  static float ZoomSeconds(float seconds) { return ReducedMotion() ? seconds / 3 : seconds; }
  static float ZoomFactor(float factor) { return ReducedMotion() ? 1 + (factor - 1) / 3 : factor; }
  static bool ColourSafe() { return Get().colourSafe; }

  /// The window's remembered place; !valid when none was stored.
  static engine::RenderBackend::WindowPlacement Window();
  /// Remembers the window's place (flushed at once); an invalid one is ignored.
  static void SetWindow(const engine::RenderBackend::WindowPlacement& place);

  /// One "name value" line per setting, for `kaveli --settings`.
  static std::string Describe(const SettingsValues& values);
};
