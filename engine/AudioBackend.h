// The mixer behind the engine's audio. The engine keeps clips, voices and play
// positions; a backend only makes the sound. Backends: SDL2_mixer on a device
// (engine/sdl) and a null one that plays nothing. No SDL type leaks out of here.
#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool IsNull() const = 0;
  /// Makes clip id ready to play from the WAV or OGG file at path: decoded
  /// whole, or, streamed, opened to be decoded while it plays. False with a
  /// reason when it cannot.
  virtual bool Load(int id, const std::string& path, bool streamed, std::string& error) = 0;
  /// Starts clip id on a voice of its own, `from` seconds into it; returns the
  /// voice (above 0), or 0 when it cannot. One streamed clip sounds at a time:
  /// starting another ends the one before.
  virtual int Play(int clipId, float volume, float pitch, bool loop, double from) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  /// Ends a voice with a ramp short enough to be heard as a stop but long enough not to click.
  virtual void Stop(int voice) = 0;
  virtual void Pause(bool paused) = 0;
};

/// SDL2_mixer on the default device; null and a reason when no device opens.
std::unique_ptr<AudioBackend> CreateDeviceAudioBackend(std::string& error);
std::unique_ptr<AudioBackend> CreateNullAudioBackend();

/// Length in seconds of a WAV (PCM) or Ogg Vorbis file, read from its headers;
/// false with a reason when the file is unreadable or of another kind.
bool ReadClipLength(const std::string& path, double& seconds, std::string& error);

}  // namespace engine
