// Frame time of the running engine, for game code.
#pragma once

namespace engine {

class Time {
 public:
  /// Seconds covered by this frame (fixed in headless runs); inside
  /// OnFixedUpdate, the physics step.
  static float DeltaTime();
  /// The physics step, 0.02 s (50 Hz).
  static float FixedDeltaTime();
  /// Frame time summed since the engine started.
  static double Now();
  static long long FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
