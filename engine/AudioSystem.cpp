#include "engine/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Frame-time sums drift by far less than this; it keeps a clip that ends
// exactly on a frame from lasting one frame more.
constexpr double kTimeSlack = 1e-6;
// How far into an effect the device may open and still play it (from its start).
constexpr double kLateStart = 0.1;
}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool device)
    : engine_(engine), backend_(CreateNullAudioBackend()), wantDevice_(device) {}

AudioSystem::~AudioSystem() = default;

ClipHandle AudioSystem::LoadClip(const std::string& path, bool streamed) {
  std::string key = streamed ? "stream:" + path : path;
  auto it = clips_.find(key);
  if (it != clips_.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->name = std::filesystem::path(path).filename().string();
  clip->streamed = streamed;
  std::string error;
  // Only the header is read now; the sound itself is decoded when it is first needed.
  if (!ReadClipLength(path, clip->length, error)) {
    Log::Warning("Sound " + path + ": " + error);
    clips_[key] = nullptr;
    return nullptr;
  }
  clip->id = nextClip_++;
  clips_[key] = clip;
  order_.push_back(clip);
  ready_.push_back(0);
  return clip;
}

bool AudioSystem::Ready(const AudioClip& clip) {
  signed char& r = ready_[static_cast<size_t>(clip.id)];
  if (r == 0) {
    std::string error;
    r = backend_->Load(clip.id, clip.path, clip.streamed, error) ? 1 : -1;
    if (r < 0) Log::Warning("Sound " + clip.path + ": " + error);
  }
  return r > 0;
}

float AudioSystem::VolumeOf(const AudioSource& s) const {
  return s.mute ? 0 : std::clamp(s.volume, 0.0f, 1.0f) * listener_ * MixGain(s.mix);
}

void AudioSystem::Pause(bool paused) {
  paused_ = paused;
  backend_->Pause(paused);
}

void AudioSystem::OpenDevice() {
  std::string error;
  std::unique_ptr<AudioBackend> device = CreateDeviceAudioBackend(error);
  if (!device) {
    Log::Warning("No audio device (" + error + "); the game plays silently");
    return;
  }
  backend_ = std::move(device);
  std::fill(ready_.begin(), ready_.end(), 0);
  // What started before the device opened plays on from where it is now; an
  // effect already well under way is left unheard rather than heard late.
  for (auto& [id, v] : voices_) {
    v.backendVoice = 0;
    if (Finished(v)) continue;
    double from = PlayTime(id);
    if (!v.clip->streamed && from > kLateStart) continue;
    AudioSource* s = v.source.get();
    if (Ready(*v.clip)) v.backendVoice = backend_->Play(v.clip->id, s ? VolumeOf(*s) : 0, v.pitch, v.loop, v.clip->streamed ? from : 0);
  }
  if (paused_) backend_->Pause(true);
}

int AudioSystem::Play(AudioSource& source) {
  if (!source.clip || source.clip->id < 0) return 0;
  Voice v;
  v.clip = source.clip;
  v.source = &source;
  v.start = engine_.Time();
  v.pitch = std::clamp(source.pitch, 0.1f, 10.0f);
  v.loop = source.loop;
  v.backendVoice = Ready(*v.clip) ? backend_->Play(v.clip->id, VolumeOf(source), v.pitch, v.loop, 0) : 0;
  PlayedSound rec;
  rec.frame = engine_.FrameCount();
  rec.clip = v.clip->name;
  rec.source = source.Owner()->Name();
  rec.volume = source.volume;
  v.record = played_.size();
  played_.push_back(rec);
  voices_[++nextVoice_] = v;
  return nextVoice_;
}

bool AudioSystem::Finished(const Voice& v) const {
  // A 3 s clip at pitch 2 spans 1.5 s of engine time; a looping voice never finishes.
  return !v.loop && engine_.Time() - v.start >= Span(v) - kTimeSlack;
}

void AudioSystem::Retire(int voice, bool stopBackend) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (stopBackend && it->second.backendVoice) backend_->Stop(it->second.backendVoice);
  played_[it->second.record].endFrame = engine_.FrameCount();
  voices_.erase(it);
}

void AudioSystem::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A sound that already ran out keeps the frame it ended in.
  Retire(voice, !Finished(it->second));
}

bool AudioSystem::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !Finished(it->second);
}

double AudioSystem::PlayTime(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Finished(it->second)) return 0;
  const Voice& v = it->second;
  double t = (engine_.Time() - v.start) * v.pitch;
  // Time in a loop wraps: 5 s into a 2 s clip at pitch 1 gives 1. The length test avoids fmod by
  // zero, which yields NaN.
  return v.loop && v.clip->length > 0 ? std::fmod(t, v.clip->length) : t;
}

void AudioSystem::EndFrame() {
  std::vector<int> done;
  for (auto& [id, v] : voices_) {
    if (Finished(v)) {
      done.push_back(id);
      continue;
    }
    AudioSource* s = v.source.get();
    if (!s || !v.backendVoice) continue;
    backend_->SetVolume(v.backendVoice, VolumeOf(*s));
  }
  // The mixer ended these on its own at the same moment of play.
  for (int id : done) Retire(id, false);

  if (wantDevice_) {
    // The first frame is on screen: now the device may take its time.
    wantDevice_ = false;
    OpenDevice();
  } else if (HasDevice()) {
    // Decode ahead, one clip a frame, so that a first play does not wait for it.
    while (warmed_ < order_.size()) {
      const AudioClip& c = *order_[warmed_++];
      if (c.streamed || ready_[static_cast<size_t>(c.id)] != 0) continue;
      Ready(c);
      break;
    }
  }
}

std::vector<PlayedSound> AudioSystem::Played() const {
  // Estimates go into a copy, so played_ itself gets an end frame only when a voice is retired.
  std::vector<PlayedSound> out = played_;
  // Sounds still playing: the frame they will end in at the current frame time.
  double dt = engine_.DeltaTime() > 0 ? engine_.DeltaTime() : engine_.Config().fixedFrameTime;
  for (auto& [id, v] : voices_) {
    PlayedSound& p = out[v.record];
    if (v.loop || dt <= 0) {
      p.endFrame = -1;
      continue;
    }
    double left = v.start + Span(v) - engine_.Time();
    // Rounds up to whole frames: 0.05 s left at 0.02 s a frame is 2.5, so 3. The slack stops a
    // quotient a hair above 2 from becoming 3.
    long long frames = left <= kTimeSlack ? 0 : static_cast<long long>(std::ceil(left / dt - kTimeSlack));
    p.endFrame = engine_.FrameCount() + frames;
  }
  return out;
}

// ---------------------------------------------------------------- Audio

namespace {
// Null when no engine is current; setters then do nothing and getters return defaults, such as a
// gain of 1.
AudioSystem* Current() { return Engine::Current() ? &Engine::Current()->Sounds() : nullptr; }
}  // namespace

ClipHandle Audio::LoadClip(const std::string& path) {
  AudioSystem* a = Current();
  return a ? a->LoadClip(path, false) : nullptr;
}
ClipHandle Audio::LoadMusic(const std::string& path) {
  AudioSystem* a = Current();
  return a ? a->LoadClip(path, true) : nullptr;
}
void Audio::SetListenerVolume(float volume) {
  if (AudioSystem* a = Current()) a->SetListenerVolume(volume);
}
void Audio::SetMixGain(AudioMix mix, float gain) {
  if (AudioSystem* a = Current()) a->SetMixGain(mix, gain);
}

float Audio::MixGain(AudioMix mix) { return Current() ? Current()->MixGain(mix) : 1.0f; }

float Audio::ListenerVolume() { return Current() ? Current()->ListenerVolume() : 1.0f; }
std::vector<PlayedSound> Audio::Played() { return Current() ? Current()->Played() : std::vector<PlayedSound>{}; }
bool Audio::HasDevice() { return Current() && Current()->HasDevice(); }

}  // namespace engine
