/*
 * Tracks every started sound as a voice whose progress is worked out from engine time, never asked
 * of the backend. Play opens a voice and a matching entry in played_, EndFrame updates volumes and
 * retires voices that ran out, and Stop retires one early. The static Audio functions at the end
 * forward to the current engine's system.
 */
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
}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool device) : engine_(engine) {
  if (device) {
    std::string error;
    backend_ = CreateDeviceAudioBackend(error);
    if (!backend_) Log::Warning("No audio device (" + error + "); the game plays silently");
  }
  if (!backend_) backend_ = CreateNullAudioBackend();
}

AudioSystem::~AudioSystem() = default;

ClipHandle AudioSystem::LoadClip(const std::string& path) {
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->name = std::filesystem::path(path).filename().string();
  std::string error;
  // The length is read first, so the backend isn't given a file whose header can't be read. The id
  // advances only after both succeed.
  if (!ReadClipLength(path, clip->length, error) || !backend_->Load(nextClip_, path, error)) {
    Log::Warning("Sound " + path + ": " + error);
    // Caching the failure makes later requests return null without another read or warning.
    clips_[path] = nullptr;
    return nullptr;
  }
  clip->id = nextClip_++;
  clips_[path] = clip;
  return clip;
}

int AudioSystem::Play(AudioSource& source) {
  if (!source.clip || source.clip->id < 0) return 0;
  Voice v;
  v.clip = source.clip;
  v.source = &source;
  v.start = engine_.Time();
  // The lower bound also keeps Span from dividing by zero.
  v.pitch = std::clamp(source.pitch, 0.1f, 10.0f);
  v.loop = source.loop;
  float volume = source.mute ? 0 : std::clamp(source.volume, 0.0f, 1.0f) * listener_ * MixGain(source.mix);
  v.backendVoice = backend_->Play(v.clip->id, volume, v.pitch, v.loop);
  PlayedSound rec;
  rec.frame = engine_.FrameCount();
  rec.clip = v.clip->name;
  rec.source = source.Owner()->Name();
  // Records the source's own volume, before mute, listener volume and mix gain.
  rec.volume = source.volume;
  // An index stays valid when played_ grows, and entries are never removed.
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
  if (stopBackend) backend_->Stop(it->second.backendVoice);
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
  // Ids are collected first because Retire erases from the map this loop is walking.
  std::vector<int> done;
  for (auto& [id, v] : voices_) {
    if (Finished(v)) {
      done.push_back(id);
      continue;
    }
    AudioSource* s = v.source.get();
    // With its source gone, a voice keeps the last volume it was given.
    if (!s) continue;
    float volume = s->mute ? 0 : std::clamp(s->volume, 0.0f, 1.0f) * listener_ * MixGain(s->mix);
    backend_->SetVolume(v.backendVoice, volume);
  }
  // The mixer ended these on its own at the same moment of play.
  for (int id : done) Retire(id, false);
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
  return a ? a->LoadClip(path) : nullptr;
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
