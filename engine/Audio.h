// Audio for game code: clips loaded by path (WAV and OGG), the listener volume
// and the list of sounds started this run. Sounds play through AudioSource
// components (engine/AudioSource.h).
//
// Nothing is decoded while the game starts: a clip is decoded on its first
// play or, with a device, in the frames after the first (one clip a frame);
// music is streamed from its file while it plays. A window's device opens
// after its first frame is shown, so a slow or missing sound card never holds
// that frame up; what started before plays on from where it is.
//
// Play positions come from the frame time and the clip's real length, read
// from the file itself, so "is playing" and routines waiting for a clip's end
// behave the same with the null backend of headless runs as with a device.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound file, loaded once per engine and shared by every source that plays it.
struct AudioClip {
  /// File name with its extension ("attach_1.ogg"); what the state file reports.
  std::string name;
  std::string path;
  /// Seconds, from the file's own header.
  double length = 0;
  /// Backend handle.
  int id = -1;
  /// Decoded while it plays (music) rather than whole beforehand.
  bool streamed = false;
};
using ClipHandle = std::shared_ptr<const AudioClip>;

/// One sound started through a source, as the headless state file reports it.
struct PlayedSound {
  /// The frame in which it started.
  long long frame = 0;
  std::string clip;
  /// Name of the scene object that carries the source.
  std::string source;
  /// The source's volume when it started (0 to 1).
  float volume = 1;
  /// The frame in which it ended or, at the current frame time, will end; -1
  /// for a looping sound that is still playing.
  long long endFrame = -1;
};

/// The two mixes a player sets apart: sound effects and music.
enum class AudioMix { Effects, Music };

class Audio {
 public:
  /// The gain of one mix, 0 to 1 (default 1): the player's volume setting for it.
  static void SetMixGain(AudioMix mix, float gain);
  static float MixGain(AudioMix mix);
  /// The clip at path, cached by path; null and one warning if the file cannot be read.
  static ClipHandle LoadClip(const std::string& path);
  /// The same for music: streamed from the file while it plays, never decoded
  /// whole. One streamed clip sounds at a time; starting another ends it.
  static ClipHandle LoadMusic(const std::string& path);
  /// Scales every source, 0 to 1 (default 1).
  static void SetListenerVolume(float volume);
  static float ListenerVolume();
  /// Every sound started since the engine was made, in start order.
  static std::vector<PlayedSound> Played();
  /// True when sounds reach a device; false with the null backend.
  static bool HasDevice();
};

}  // namespace engine
