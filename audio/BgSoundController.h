// The background music. No music plays yet, so there is no clip name.
#pragma once
#include <string>

class BgSoundController {
 public:
  /// Name of the music clip playing now; empty while none plays.
  static std::string CurrentClipName() { return {}; }
};
