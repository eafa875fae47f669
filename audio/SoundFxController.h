// Sound effects of the level flow. Silent until the audio layer arrives.
#pragma once

class SoundFxController {
 public:
  /// The jingle of a won level.
  static void WinSfx() {}
  /// The chime of a spent hint.
  static void HintButtonSfx() {}
};
