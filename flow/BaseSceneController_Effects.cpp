// The level controller's screen effects: dimming behind panels, the sparkles
// and the vignette pulse of a win, and the one-time frame-rate measurement
// that decides about bloom.
#include <cmath>

#include "engine/Camera.h"
#include "engine/DestroyAfter.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/Settings.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"

namespace {
engine::FullScreenImage* DimImage() {
  BaseSceneController* b = BaseSceneController::Instance.get();
  engine::SceneObject* o = b ? b->TransparentSpriteForBlur.get() : nullptr;
  return o ? o->GetComponent<engine::FullScreenImage>() : nullptr;
}
}  // namespace

float BaseSceneController::DimAlpha() {
  engine::FullScreenImage* img = DimImage();
  return img && img->Owner()->ActiveSelf() ? img->tint.a : 0;
}

// ---------------------------------------------------------------- dimming

void BaseSceneController::ActivateBlur(int alpha) {
  BaseSceneController* b = Instance.get();
  if (!b) return;
  if (engine::Camera* cam = MainCamera::Instance())
    if (auto* m = cam->GetComponent<MainCamera>()) m->GoBlur();
  if (b->_dimRoutine) b->StopRoutine(b->_dimRoutine);
  b->_dimRoutine = b->StartRoutine(b->DimFade({0, 0, 0, static_cast<float>(alpha) / 255.0f}, false));
}

void BaseSceneController::DeActivateBlur() {
  BaseSceneController* b = Instance.get();
  if (!b) return;
  if (engine::Camera* cam = MainCamera::Instance())
    if (auto* m = cam->GetComponent<MainCamera>()) m->GoSharp();
  if (b->_dimRoutine) b->StopRoutine(b->_dimRoutine);
  b->_dimRoutine = b->StartRoutine(b->DimFade({0, 0, 0, 0}, true));
}

// Every fade starts from the colour on screen and a new one replaces the one
// running, so a panel closed while it still dims fades back from where it got to.
engine::Routine BaseSceneController::DimFade(engine::Color target, bool switchOff) {
  engine::SceneObject* obj = TransparentSpriteForBlur.get();
  if (!obj) co_return;
  bool wasOn = obj->ActiveSelf();
  obj->SetActive(true);
  engine::FullScreenImage* img = obj->GetComponent<engine::FullScreenImage>();
  if (!img) co_return;
  engine::Color start = wasOn ? img->tint : engine::Color{0, 0, 0, 0};
  float timer = kDimSeconds;
  while (timer > 0) {
    img->tint = engine::Lerp(start, target, (kDimSeconds - timer) / kDimSeconds);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  img->tint = target;
  if (switchOff) obj->SetActive(false);
  _dimRoutine = {};
}

// ---------------------------------------------------------------- win sparkles and vignette

void BaseSceneController::AddSparkles() {
  BaseSceneController* b = Instance.get();
  if (!b || !b->SparklesPrefab.Valid()) return;
  engine::Vec3 at{0, 0, 0};
  MultiSceneController* level = b->CurrentMultiSceneController();
  if (level && level->SceneCamera) at = level->SceneCamera->Owner()->Position();
  else if (engine::Camera* cam = MainCamera::Instance()) at = cam->Owner()->Position();
  at.z += 5;
  engine::SceneObject* sparkles = b->GetEngine().Instantiate(b->SparklesPrefab, b->GetScene());
  if (!sparkles) return;
  sparkles->SetPosition(at);
  sparkles->AddComponent<engine::DestroyAfter>()->seconds = kSparklesSeconds;
  CurrentSparkles = sparkles;
}

void BaseSceneController::PlayGameWinVignetteAnimation() {
  BaseSceneController* b = Instance.get();
  if (!b) return;
  if (Settings::ReducedMotion()) return;  // no screen pulses
  if (b->_vignetteRoutine) b->StopRoutine(b->_vignetteRoutine);
  b->_vignetteRoutine = b->StartRoutine(b->VignettePulse());
}

engine::Routine BaseSceneController::VignettePulse() {
  engine::Camera* cam = MainCamera::Instance();
  if (!cam) co_return;
  engine::Ref<engine::Camera> keep(cam);
  // A pulse that replaced a running one returns to the colour from before both.
  if (!_vignetteRunning) _vignetteBefore = cam->vignetteColor;
  engine::Color before = _vignetteBefore;
  // A clear vignette has no colour of its own: fade the pulse's colour out
  // rather than through black, which would muddy the edges.
  engine::Color fadeTo = before.a <= 0 ? GameWinVignetteColor.WithAlpha(0) : before;
  _vignetteRunning = true;
  float base = GameWinVignetteAnimationDuration, timer = base;
  while (timer > 0 && keep) {
    keep->vignetteColor = engine::Lerp(GameWinVignetteColor, fadeTo, base > 0 ? (base - timer) / base : 1);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if (keep) keep->vignetteColor = before;
  _vignetteRunning = false;
  _vignetteRoutine = {};
}

// ---------------------------------------------------------------- frame rate and bloom

int BaseSceneController::FramesPerSecond(float frameTime) {
  if (!(frameTime > 0)) return 0;
  return static_cast<int>(std::floor(1.0 / static_cast<double>(frameTime) + 1e-3));
}

float BaseSceneController::AverageFps(const std::vector<int>& samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int s : samples) sum += s;
  return static_cast<float>(sum / static_cast<double>(samples.size()));
}

void BaseSceneController::StartFrameRateMeasurement() {
  if (!_frameRateRoutine) _frameRateRoutine = StartRoutine(FrameRateMeasurement());
}

engine::Routine BaseSceneController::FrameRateMeasurement() {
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
  if (samples.empty()) co_return;
  float average = AverageFps(samples);
  long long avg = static_cast<long long>(average);
  FlowHooks::Call(FlowHooks::Get().reportEvent, "FPS_REPORT", std::vector<std::pair<std::string, long long>>{{"Avg_fps", avg}});
  FlowHooks::Call(FlowHooks::Get().reportHit, "FPS_REPORT", "Avg_fps", std::nullopt, avg);  // no label
  if (average < kBloomMinFps) {
    if (engine::Camera* cam = MainCamera::Instance()) cam->bloom = false;
    if (SceneCamera) SceneCamera->bloom = false;
    GamePrefs::SetInt(Prefs::ShouldSleek, 0);
    GamePrefs::Flush();
  }
}
