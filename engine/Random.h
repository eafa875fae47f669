// The engine's seeded random generator, one per engine: the same seed gives the
// same picks on every platform, so headless runs repeat exactly.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  /// Restarts the running engine's sequence.
  static void Seed(std::uint64_t seed);
  /// A whole number from lo to hi - 1, uniformly; lo when hi <= lo.
  static int Range(int lo, int hi);
  /// A number from 0 up to (not including) 1.
  static float Value();

  /// The generator itself (PCG32), for code that keeps its own.
  struct Generator {
    explicit Generator(std::uint64_t seed = 1) { Reseed(seed); }
    void Reseed(std::uint64_t seed);
    std::uint32_t Next();
    int Range(int lo, int hi);
    float Value();

   private:
    std::uint64_t state_ = 0;
  };
};

}  // namespace engine
