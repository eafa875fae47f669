// A sound source on a scene object: the clip it plays, its volume and its mute
// switch. The game's music fade writes volume and mute here. Playing through a
// backend (SDL2_mixer, and a null one with real clip durations for headless
// runs) comes with the audio layer; until then a source only keeps its settings.
#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

/// Settings of one sound source; no sound is made yet.
class AudioSource : public Component {
 public:
  /// Clip name under assets/ ("music/theme.ogg"); empty for none.
  std::string clip;
  /// 0 (silent) to 1.
  float volume = 1;
  /// Silences the source without touching its volume.
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;
};

}  // namespace engine
