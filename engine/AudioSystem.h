// The engine's side of audio (private to engine/): the clip cache, the voices
// with their start times, the record of sounds started, and the backend.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Object.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem {
 public:
  /// With `device`, the device opens at the end of the first frame (see
  /// EndFrame); until then, or when it cannot open (one warning), sounds keep
  /// their positions on the null backend.
  AudioSystem(Engine& engine, bool device);
  ~AudioSystem();

  ClipHandle LoadClip(const std::string& path, bool streamed);
  /// A new voice for source (whose clip is set); 0 when nothing could start.
  int Play(AudioSource& source);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  double PlayTime(int voice) const;

  void SetListenerVolume(float v) { listener_ = v < 0 ? 0 : v > 1 ? 1 : v; }
  void SetMixGain(AudioMix mix, float g) { mixGain_[static_cast<int>(mix)] = !(g >= 0) ? 0 : g > 1 ? 1 : g; }
  float MixGain(AudioMix mix) const { return mixGain_[static_cast<int>(mix)]; }
  float ListenerVolume() const { return listener_; }
  std::vector<PlayedSound> Played() const;
  bool HasDevice() const { return !backend_->IsNull(); }
  void Pause(bool paused);

  /// End of each frame: volumes reach the mixer, finished voices are retired.
  /// After the first frame the device opens (when asked for); in the frames
  /// after that, one clip not played yet is decoded per frame.
  void EndFrame();

 private:
  struct Voice {
    ClipHandle clip;
    Ref<AudioSource> source;
    double start = 0;
    float pitch = 1;
    bool loop = false;
    int backendVoice = 0;
    size_t record = 0;
  };
  /// Seconds of frame time the voice's clip takes to play once.
  static double Span(const Voice& v) { return v.clip->length / v.pitch; }
  bool Finished(const Voice& v) const;
  void Retire(int voice, bool stopBackend);
  float VolumeOf(const AudioSource& s) const;
  /// Makes the clip ready in the backend once; false (one warning) when it cannot be.
  bool Ready(const AudioClip& clip);
  void OpenDevice();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, ClipHandle> clips_;
  /// Every clip in load order, and what the backend made of each: 0 not yet, 1 ready, -1 failed.
  std::vector<ClipHandle> order_;
  std::vector<signed char> ready_;
  size_t warmed_ = 0;
  std::map<int, Voice> voices_;
  std::vector<PlayedSound> played_;
  int nextVoice_ = 0;
  int nextClip_ = 0;
  float listener_ = 1;
  float mixGain_[2] = {1, 1};
  bool wantDevice_ = false;
  bool paused_ = false;
};

}  // namespace engine
