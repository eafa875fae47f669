// The output limiter: what stays under its ceiling passes untouched (only
// delayed), louder sums come out under it, and its gain moves smoothly and
// comes back once the burst is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/AudioLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * 3.14159265358979323846;

/// Interleaved stereo, the same on both channels.
std::vector<float> Stereo(int frames, const std::function<double(int)>& f) {
  std::vector<float> out(static_cast<size_t>(2 * frames));
  for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(f(i));
  return out;
}

double Sine(int i, double hz, double amp) { return amp * std::sin(kTau * hz * i / kRate); }

struct Limited {
  std::vector<float> out;
  std::vector<float> gains;  // per frame
};

/// Through the limiter in blocks of a device's size, as the mixer hands them over.
Limited Limit(std::vector<float> in, size_t block = 1024) {
  engine::PeakLimiter limiter(kRate, 2);
  Limited r;
  size_t frames = in.size() / 2;
  for (size_t f = 0; f < frames; f += block) {
    size_t n = std::min(block, frames - f);
    if (block == 1) {
      limiter.Process(in.data() + 2 * f, 1);
      r.gains.push_back(limiter.Gain());
    } else {
      limiter.Process(in.data() + 2 * f, n);
    }
  }
  r.out = std::move(in);
  return r;
}

float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

}  // namespace

TEST(PeakLimiter, UnderTheCeilingTheMixPassesUntouchedOnlyDelayed) {
  std::vector<float> in = Stereo(8000, [](int i) { return Sine(i, 440, 0.5) + Sine(i, 1250, 0.35); });
  Limited r = Limit(in);
  engine::PeakLimiter probe(kRate, 2);
  size_t delay = static_cast<size_t>(2 * probe.Latency());
  ASSERT_GT(delay, 0u);
  for (size_t i = 0; i < delay; ++i) ASSERT_EQ(r.out[i], 0.0f) << "silence first";
  for (size_t i = delay; i < in.size(); ++i) ASSERT_EQ(r.out[i], in[i - delay]) << i;
}

// The loud cases: clicks that start together, a burst of bells over music, a lone spike.
TEST(PeakLimiter, LoudSumsComeOutUnderTheCeilingAndNotSquashed) {
  struct Case {
    std::string name;
    std::function<double(int)> signal;
    float inPeak;  // about
  };
  auto click = [](int i, double hz) { return i < 0 ? 0.0 : Sine(i, hz, 0.85 * std::exp(-i / 4000.0)); };
  const std::vector<Case> cases = {
      {"three attach clicks in one frame", [&](int i) { return click(i - 200, 523) + click(i - 200, 659) + click(i - 200, 784); }, 2.2f},
      {"eight bells over music",
       [&](int i) {
         double s = Sine(i, 220, 0.3);
         for (int k = 0; k < 8; ++k) s += click(i - 300 * k, 880 + 3 * k);
         return s;
       },
       3.0f},
      {"a lone spike", [](int i) { return i == 3000 ? 8.0 : Sine(i, 300, 0.2); }, 8.0f},
  };
  for (const Case& c : cases) {
    std::vector<float> in = Stereo(20000, c.signal);
    ASSERT_GT(Peak(in), engine::PeakLimiter::kCeiling * 1.5f) << c.name << ": the case must be loud";
    Limited r = Limit(in);
    EXPECT_LE(Peak(r.out), engine::PeakLimiter::kCeiling) << c.name;
    EXPECT_GT(Peak(r.out), engine::PeakLimiter::kCeiling * 0.9f) << c.name << ": held at the ceiling, not far under";
  }
}

TEST(PeakLimiter, TheGainLeansInSmoothlyAndComesBackAfterTheBurst) {
  // Quiet, then 50 ms far over full scale, then quiet again.
  const int loudFrom = 4410, loudTo = 4410 + 2205;
  std::vector<float> in = Stereo(kRate, [&](int i) { return Sine(i, 500, i >= loudFrom && i < loudTo ? 2.7 : 0.3); });
  Limited r = Limit(in, 1);
  float minGain = 1, biggestStep = 0;
  for (size_t i = 1; i < r.gains.size(); ++i) {
    minGain = std::min(minGain, r.gains[i]);
    biggestStep = std::max(biggestStep, std::fabs(r.gains[i] - r.gains[i - 1]));
  }
  EXPECT_LT(minGain, 0.35f) << "2.7 brought down to the ceiling";
  EXPECT_LT(biggestStep, 0.06f) << "no jump in gain";
  EXPECT_GT(r.gains.back(), 0.99f) << "back to untouched within a second";
  EXPECT_LE(Peak(r.out), engine::PeakLimiter::kCeiling);
}
