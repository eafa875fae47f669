// A sound source on a scene object: the clip it plays, volume, pitch, loop and
// mute. Many sources play at once, each on its own mixer voice. Volume and mute
// changes reach a sounding voice at the end of the frame. Switching the source
// off or destroying it stops its sound.
#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  ClipHandle clip;
  /// 0 (silent) to 1.
  float volume = 1;
  /// Playback speed and pitch: 2 is an octave up and half as long.
  float pitch = 1;
  /// Silences the source without touching its volume or stopping it.
  bool mute = false;
  bool loop = false;
  /// Starts playing before the first frame.
  bool playOnAwake = false;
  /// The mix this source belongs to; each mix has its own gain (Audio::SetMixGain),
  /// which scales what reaches the speakers but never the volume set here.
  AudioMix mix = AudioMix::Effects;

  /// Starts the clip from its beginning (restarting it if it sounds); nothing without a clip.
  void Play();
  void Stop();
  /// Started and not yet at the end of its clip (a looping source plays until stopped).
  bool IsPlaying() const;
  /// Seconds into the clip; 0 when not playing.
  double PlayTime() const;

  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The engine's voice for this source; 0 when none.
  int voice_ = 0;
};

}  // namespace engine
