// The one-time frame-rate measurement of a first start: wait, sample the
// frame times, report the average, and turn bloom off (and keep it off) on a
// device too slow for it.
#pragma once
#include <vector>

#include "engine/Routine.h"

class MultiSceneController;

/// Owned by the level controller, on whose routines it runs; turns off the
/// bloom of its scene camera and of the main camera.
class FrameRateProbe {
 public:
  /// The measurement: wait, then sample, and the average that keeps bloom.
  static constexpr float kFrameRateWait = 1;
  static constexpr float kFrameRateSample = 2;
  static constexpr int kBloomMinFps = 30;

  explicit FrameRateProbe(MultiSceneController& host) : _host(host) {}

  /// Frames per second of one frame time: its whole part, read with a hair of
  /// tolerance so 1/30 s in floats counts as 30; 0 for a frame time that is not positive.
  static int FramesPerSecond(float frameTime);
  /// The average of the samples, as a float; 0 with no samples.
  static float AverageFps(const std::vector<int>& samples);

  /// Starts the measurement unless it has run or is running.
  void Start();

 private:
  engine::Routine Measure();

  MultiSceneController& _host;
  engine::RoutineHandle _routine;
};
