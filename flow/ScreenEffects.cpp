#include "flow/ScreenEffects.h"

#include "engine/Camera.h"
#include "engine/DestroyAfter.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/MainCamera.h"
#include "flow/Settings.h"

ScreenEffects* ScreenEffects::Running() {
  BaseSceneController* b = BaseSceneController::Instance.get();
  return b ? &b->Effects() : nullptr;
}

float ScreenEffects::DimAlpha() {
  ScreenEffects* fx = Running();
  engine::SceneObject* o = fx ? fx->TransparentSpriteForBlur.get() : nullptr;
  engine::FullScreenImage* img = o ? o->GetComponent<engine::FullScreenImage>() : nullptr;
  return img && img->Owner()->ActiveSelf() ? img->tint.a : 0;
}

// ---------------------------------------------------------------- dimming

void ScreenEffects::ActivateBlur(int alpha) {
  ScreenEffects* fx = Running();
  if (!fx) return;
  if (engine::Camera* cam = MainCamera::Instance())
    if (auto* m = cam->GetComponent<MainCamera>()) m->GoBlur();
  fx->Dim({0, 0, 0, static_cast<float>(alpha) / 255.0f}, false);
}

void ScreenEffects::DeActivateBlur() {
  ScreenEffects* fx = Running();
  if (!fx) return;
  if (engine::Camera* cam = MainCamera::Instance())
    if (auto* m = cam->GetComponent<MainCamera>()) m->GoSharp();
  fx->Dim({0, 0, 0, 0}, true);
}

void ScreenEffects::Dim(engine::Color target, bool switchOff) {
  if (_dimRoutine) _host.StopRoutine(_dimRoutine);
  _dimRoutine = _host.StartRoutine(DimFade(target, switchOff));
}

// Every fade starts from the colour on screen and a new one replaces the one
// running, so a panel closed while it still dims fades back from where it got to.
engine::Routine ScreenEffects::DimFade(engine::Color target, bool switchOff) {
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

engine::SceneObject* ScreenEffects::AddSparkles(engine::Vec3 at) {
  if (!SparklesPrefab.Valid()) return nullptr;
  at.z += 5;
  engine::SceneObject* sparkles = _host.GetEngine().Instantiate(SparklesPrefab, _host.GetScene());
  if (!sparkles) return nullptr;
  sparkles->SetPosition(at);
  sparkles->AddComponent<engine::DestroyAfter>()->seconds = kSparklesSeconds;
  return sparkles;
}

void ScreenEffects::PlayGameWinVignetteAnimation() {
  ScreenEffects* fx = Running();
  if (!fx) return;
  if (Settings::ReducedMotion()) return;  // no screen pulses
  if (fx->_vignetteRoutine) fx->_host.StopRoutine(fx->_vignetteRoutine);
  fx->_vignetteRoutine = fx->_host.StartRoutine(fx->VignettePulse());
}

engine::Routine ScreenEffects::VignettePulse() {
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
