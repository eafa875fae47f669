// The last stage of the output mix: a peak limiter with a short look-ahead.
// However many sounds start in the same moment, no sample leaves above the
// ceiling, and the gain never jumps: it leans in over the look-ahead and lets
// go slowly. Below the ceiling the mix passes untouched (only delayed).
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class PeakLimiter {
 public:
  /// -1 dBFS: room for the device's own conversion to integer samples.
  static constexpr float kCeiling = 0.8913f;
  static constexpr float kLookAheadSeconds = 0.0015f;
  static constexpr float kReleaseSeconds = 0.12f;

  PeakLimiter(int rate, int channels, float ceiling = kCeiling);

  /// Limits `frames` interleaved frames in place. The output runs Latency()
  /// frames behind the input (silence first).
  void Process(float* samples, size_t frames);
  int Latency() const { return look_; }
  /// The gain applied to the last frame out (1: untouched).
  float Gain() const { return lastGain_; }

 private:
  int channels_;
  float ceiling_;
  int look_;
  float attack_, release_;
  /// The frames still on their way out, and the gain each of them needs.
  std::vector<float> delay_;
  std::vector<float> need_;
  size_t pos_ = 0, slot_ = 0;
  float gain_ = 1, lastGain_ = 1;
};

}  // namespace engine
