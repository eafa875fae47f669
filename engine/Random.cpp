/*
 * Steps a 64-bit state to draw repeatable numbers; the static calls use the current engine's
 * generator, or a shared fallback without one.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
// Used when no engine runs (a tool, a test without one).
Random::Generator& Fallback() {
  static Random::Generator g;
  return g;
}
Random::Generator& Current() { return Engine::Current() ? Engine::Current()->Rng() : Fallback(); }
}  // namespace

void Random::Generator::Reseed(std::uint64_t seed) {
  // Clearing the state first makes the sequence depend on the seed alone, not on earlier draws.
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Random::Generator::Next() {
  std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 instead of an undefined 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Generator::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = (0u - span) % span;
  // With span 6, limit is 4: redrawing 0 to 3 leaves a multiple of 6 values.
  std::uint32_t r = Next();
  while (r < limit) r = Next();
  return lo + static_cast<int>(r % span);
}

// 24 bits fit a float exactly, so the largest result, 16777215/16777216, cannot round up to 1.
float Random::Generator::Value() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

void Random::Seed(std::uint64_t seed) { Current().Reseed(seed); }
int Random::Range(int lo, int hi) { return Current().Range(lo, hi); }
float Random::Value() { return Current().Value(); }

}  // namespace engine
