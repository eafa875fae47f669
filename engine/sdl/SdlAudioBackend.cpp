// SDL2_mixer on the default audio device. Effects are decoded whole and every
// voice gets a mixer channel of its own (channels are added when all are
// busy); music is streamed by the mixer's music player. Pitch is played from a
// resampled copy of the clip, kept per clip and pitch.
//
// The mixer works in 32-bit float, where a sum of loud sounds may go past full
// scale without wrapping or clipping; the limiter on its output then brings
// every peak under -1 dBFS before the device turns it into integers.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioLimiter.h"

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
    // The format is ours to keep (SDL converts for the device), so the limiter sees floats.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
      error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    Mix_QuerySpec(&b->freq_, &b->format_, &b->channels_);
    b->limiter_ = std::make_unique<PeakLimiter>(b->freq_, b->channels_);
    if (b->format_ == AUDIO_F32SYS) Mix_SetPostMix(&SdlAudioBackend::PostMix, b.get());
    b->Grow(kFirstChannels);
    return b;
  }

  ~SdlAudioBackend() override {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [id, music] : music_) Mix_FreeMusic(music);
    for (auto& [key, chunk] : pitched_) Free(chunk);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool IsNull() const override { return false; }

  bool Load(int id, const std::string& path, bool streamed, std::string& error) override {
    if (streamed) {
      Mix_Music* m = Mix_LoadMUS(path.c_str());
      if (!m) {
        error = Mix_GetError();
        return false;
      }
      music_[id] = m;
      return true;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
      error = Mix_GetError();
      return false;
    }
    chunks_[id] = c;
    return true;
  }

  int Play(int clipId, float volume, float pitch, bool loop, double from) override {
    auto music = music_.find(clipId);
    if (music != music_.end()) return PlayMusic(music->second, volume, loop, from);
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
    if (voice <= 0) return;
    int v = ToMixer(volume);
    if (voice == musicVoice_) {
      if (v != musicVolume_) Mix_VolumeMusic(musicVolume_ = v);
      return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (v == volume_[ch]) return;
    volume_[ch] = v;
    Mix_Volume(ch, v);
  }

  void Stop(int voice) override {
    if (voice <= 0) return;
    if (voice == musicVoice_) {
      musicVoice_ = 0;
      Mix_FadeOutMusic(kRampMs);
      return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    owner_[ch] = 0;
    Mix_FadeOutChannel(ch, kRampMs);
  }

  void Pause(bool paused) override {
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }

 private:
  SdlAudioBackend() = default;

  static void SDLCALL PostMix(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(b->channels_));
    b->limiter_->Process(reinterpret_cast<float*>(stream), frames);
  }

  static int ToMixer(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

  int PlayMusic(Mix_Music* m, float volume, bool loop, double from) {
    // A fade-out still running would make the next start wait for it.
    if (Mix_PlayingMusic()) Mix_HaltMusic();
    Mix_VolumeMusic(musicVolume_ = ToMixer(volume));
    int loops = loop ? -1 : 1;
    // A start from the beginning begins in silence; one from part-way fades in so it does not click.
    int got = from > 0 ? Mix_FadeInMusicPos(m, loops, kRampMs, from) : Mix_PlayMusic(m, loops);
    if (got != 0) return 0;
    musicVoice_ = ++next_;
    return musicVoice_;
  }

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
    if (key == 100 || channels_ < 1 || (format_ != AUDIO_S16SYS && format_ != AUDIO_F32SYS)) return it->second;
    auto found = pitched_.find({clipId, key});
    if (found != pitched_.end()) return found->second ? found->second : it->second;
    Mix_Chunk* c = format_ == AUDIO_F32SYS ? Resample<float>(it->second, key / 100.0) : Resample<Sint16>(it->second, key / 100.0);
    pitched_[{clipId, key}] = c;
    return c ? c : it->second;
  }

  // Linear interpolation of the device-format samples: plenty for short effects.
  template <class Sample>
  Mix_Chunk* Resample(const Mix_Chunk* src, double pitch) {
    const auto* in = reinterpret_cast<const Sample*>(src->abuf);
    size_t frames = src->alen / (sizeof(Sample) * static_cast<size_t>(channels_));
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    if (frames < 2 || outFrames < 1) return nullptr;
    size_t bytes = outFrames * static_cast<size_t>(channels_) * sizeof(Sample);
    auto* out = static_cast<Sample*>(SDL_malloc(bytes));
    if (!out) return nullptr;
    for (size_t f = 0; f < outFrames; ++f) {
      double pos = static_cast<double>(f) * pitch;
      size_t i = std::min(static_cast<size_t>(pos), frames - 2);
      double t = pos - static_cast<double>(i);
      for (int c = 0; c < channels_; ++c) {
        double a = in[i * channels_ + c], b = in[(i + 1) * channels_ + c];
        double v = a + (b - a) * t;
        if constexpr (sizeof(Sample) == 2)
          out[f * channels_ + c] = static_cast<Sample>(std::lround(v));
        else
          out[f * channels_ + c] = static_cast<Sample>(v);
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
  std::unique_ptr<PeakLimiter> limiter_;
  std::map<int, Mix_Chunk*> chunks_;
  std::map<int, Mix_Music*> music_;
  std::map<std::pair<int, int>, Mix_Chunk*> pitched_;
  /// Voice on each channel (0: none or stopping) and the volume last given to it.
  std::vector<int> owner_;
  std::vector<int> volume_;
  int musicVoice_ = 0;
  int musicVolume_ = -1;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateDeviceAudioBackend(std::string& error) {
  auto b = SdlAudioBackend::Open(error);
  return b ? std::unique_ptr<AudioBackend>(std::move(b)) : nullptr;
}

}  // namespace engine
