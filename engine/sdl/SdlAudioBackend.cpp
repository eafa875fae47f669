// SDL2_mixer on the default audio device. Every voice gets a mixer channel of
// its own; channels are added when all are busy. Pitch is played from a
// resampled copy of the clip, kept per clip and pitch.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

namespace {

// Long enough that a stop or a looped start never clicks, short enough to sound immediate.
constexpr int kRampMs = 12;
constexpr int kFirstChannels = 16;

class SdlAudioBackend final : public AudioBackend {
 public:
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_QuerySpec(&b->freq_, &b->format_, &b->channels_);
    b->Grow(kFirstChannels);
    return b;
  }

  ~SdlAudioBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : pitched_) Free(chunk);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool IsNull() const override { return false; }

  bool Load(int id, const std::string& path, std::string& error) override {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
      error = Mix_GetError();
      return false;
    }
    chunks_[id] = c;
    return true;
  }

  int Play(int clipId, float volume, float pitch, bool loop) override {
    Mix_Chunk* chunk = ChunkFor(clipId, pitch);
    if (!chunk) return 0;
    int ch = FreeChannel();
    Mix_Volume(ch, ToMixer(volume));
    int loops = loop ? -1 : 0;
    // A loop starts mid-sound, so it fades in; a clip that starts from silence plays at once.
    int got = loop ? Mix_FadeInChannel(ch, chunk, loops, kRampMs) : Mix_PlayChannel(ch, chunk, loops);
    if (got < 0) return 0;
    owner_[ch] = ++next_;
    volume_[ch] = ToMixer(volume);
    return next_;
  }

  void SetVolume(int voice, float volume) override {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    int v = ToMixer(volume);
    if (v == volume_[ch]) return;
    volume_[ch] = v;
    Mix_Volume(ch, v);
  }

  void Stop(int voice) override {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    owner_[ch] = 0;
    Mix_FadeOutChannel(ch, kRampMs);
  }

  void Pause(bool paused) override {
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

 private:
  SdlAudioBackend() = default;

  static int ToMixer(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

  void Grow(int n) {
    Mix_AllocateChannels(n);
    owner_.resize(static_cast<size_t>(n), 0);
    volume_.resize(static_cast<size_t>(n), -1);
  }

  int FreeChannel() {
    int n = static_cast<int>(owner_.size());
    for (int ch = 0; ch < n; ++ch)
      if (!Mix_Playing(ch)) return ch;
    Grow(n * 2);
    return n;
  }

  int ChannelOf(int voice) const {
    for (size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] == voice) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    return -1;
  }

  Mix_Chunk* ChunkFor(int clipId, float pitch) {
    auto it = chunks_.find(clipId);
    if (it == chunks_.end()) return nullptr;
    int key = static_cast<int>(std::lround(pitch * 100));
    if (key == 100 || format_ != AUDIO_S16SYS || channels_ < 1) return it->second;
    auto found = pitched_.find({clipId, key});
    if (found != pitched_.end()) return found->second;
    Mix_Chunk* c = Resample(it->second, key / 100.0);
    pitched_[{clipId, key}] = c;
    return c ? c : it->second;
  }

  // Linear interpolation of the device-format samples: plenty for short effects.
  Mix_Chunk* Resample(const Mix_Chunk* src, double pitch) {
    const auto* in = reinterpret_cast<const Sint16*>(src->abuf);
    size_t frames = src->alen / (sizeof(Sint16) * static_cast<size_t>(channels_));
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    if (frames < 2 || outFrames < 1) return nullptr;
    size_t bytes = outFrames * static_cast<size_t>(channels_) * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) return nullptr;
    for (size_t f = 0; f < outFrames; ++f) {
      double pos = static_cast<double>(f) * pitch;
      size_t i = std::min(static_cast<size_t>(pos), frames - 2);
      double t = pos - static_cast<double>(i);
      for (int c = 0; c < channels_; ++c) {
        double a = in[i * channels_ + c], b = in[(i + 1) * channels_ + c];
        out[f * channels_ + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
      }
    }
    Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!c) SDL_free(out);
    return c;
  }

  // Chunks made from our own buffers do not free them.
  static void Free(Mix_Chunk* c) {
    if (!c) return;
    Uint8* buf = c->abuf;
    Mix_FreeChunk(c);
    SDL_free(buf);
  }

  int freq_ = 0;
  Uint16 format_ = 0;
  int channels_ = 0;
  std::map<int, Mix_Chunk*> chunks_;
  std::map<std::pair<int, int>, Mix_Chunk*> pitched_;
  /// Voice on each channel (0: none or stopping) and the volume last given to it.
  std::vector<int> owner_;
  std::vector<int> volume_;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateDeviceAudioBackend(std::string& error) {
  auto b = SdlAudioBackend::Open(error);
  return b ? std::unique_ptr<AudioBackend>(std::move(b)) : nullptr;
}

}  // namespace engine
