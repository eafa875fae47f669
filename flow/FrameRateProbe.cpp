/*
 * Start() runs Measure() on the host controller: after a wait it turns the frame times of the
 * sampling period into whole rates, averages them and reports the result through the hooks. A low
 * average switches bloom off on both cameras and stores that choice at once.
 */
#include "flow/FrameRateProbe.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/Time.h"
#include "flow/FlowHooks.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"
#include "flow/MultiSceneController.h"

int FrameRateProbe::FramesPerSecond(float frameTime) {
  if (!(frameTime > 0)) return 0;
  // In floats 1/30 s is slightly long and gives about 29.999998, which floor alone would make 29;
  // the added 0.001 brings it to 30.
  return static_cast<int>(std::floor(1.0 / static_cast<double>(frameTime) + 1e-3));
}

float FrameRateProbe::AverageFps(const std::vector<int>& samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int s : samples) sum += s;
  return static_cast<float>(sum / static_cast<double>(samples.size()));
}

void FrameRateProbe::Start() {
  if (!_routine) _routine = _host.StartRoutine(Measure());
}

engine::Routine FrameRateProbe::Measure() {
  co_await engine::Wait::Seconds(kFrameRateWait);
  std::vector<int> samples;
  float timer = kFrameRateSample;
  while (timer > 0) {
    // Only real frames count: no leading zero, and a frame of no time is skipped.
    float dt = engine::Time::DeltaTime();
    if (int fps = FramesPerSecond(dt); fps > 0) samples.push_back(fps);
    timer -= dt > 0 ? dt : 0;
    co_await engine::Wait::NextFrame();
  }
  // Without a single positive frame time nothing is reported and bloom stays as it was.
  if (samples.empty()) co_return;
  float average = AverageFps(samples);
  // The report drops the fraction but the bloom check uses the float: 29.9 is reported as 29 and
  // is still below 30.
  long long avg = static_cast<long long>(average);
  FlowHooks::Call(FlowHooks::Get().reportEvent, "FPS_REPORT", std::vector<std::pair<std::string, long long>>{{"Avg_fps", avg}});
  FlowHooks::Call(FlowHooks::Get().reportHit, "FPS_REPORT", "Avg_fps", std::nullopt, avg);  // no label
  if (average < kBloomMinFps) {
    if (engine::Camera* cam = MainCamera::Instance()) cam->bloom = false;
    if (_host.SceneCamera) _host.SceneCamera->bloom = false;
    GamePrefs::SetInt(Prefs::ShouldSleek, 0);
    GamePrefs::Flush();
  }
}
