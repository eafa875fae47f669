#include "engine/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int rate, int channels, float ceiling)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      look_(std::max(1, static_cast<int>(std::lround(kLookAheadSeconds * static_cast<float>(rate))))) {
  // The attack all but reaches its target within the look-ahead; the release
  // takes its time, so a burst does not flutter.
  attack_ = 1 - std::exp(-4.0f / static_cast<float>(look_));
  release_ = 1 - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
  delay_.assign(static_cast<size_t>(look_ * channels_), 0.0f);
  need_.assign(static_cast<size_t>(look_ + 1), 1.0f);
}

void PeakLimiter::Process(float* samples, size_t frames) {
  const size_t window = need_.size();
  for (size_t f = 0; f < frames; ++f) {
    float* in = samples + f * static_cast<size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(in[c]));
    // A hair under the exact ratio, so that rounding never lands a sample above the ceiling.
    float need = peak > ceiling_ ? ceiling_ / peak * 0.99999f : 1.0f;

    // need_ holds the newest frame's need at pos_ and the one leaving now just after it.
    pos_ = (pos_ + 1) % window;
    need_[pos_] = need;
    float target = *std::min_element(need_.begin(), need_.end());
    gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
    float leaving = need_[(pos_ + 1) % window];
    float g = std::min(gain_, leaving);

    // The delay line's slot of this frame held the frame of look_ frames ago.
    slot_ = (slot_ + 1) % static_cast<size_t>(look_);
    float* slot = delay_.data() + slot_ * static_cast<size_t>(channels_);
    for (int c = 0; c < channels_; ++c) {
      float out = slot[c];
      slot[c] = in[c];
      in[c] = out * g;
    }
    lastGain_ = g;
  }
}

}  // namespace engine
