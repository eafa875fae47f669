/*
 * Each update checks for a new pointer and hooks its win event; a win turns the title transparent,
 * activates it and starts the fade-in routine. The static fade-out call goes through the current
 * instance, cancels that routine and leaves the title inactive. Both fades scale the alpha of full
 * colours gathered on first use.
 */
#include "flow/IntroTitle.h"

#include "board/Pointer.h"
#include "engine/Renderers.h"
#include "engine/Time.h"

void IntroTitle::OnCreate() { _instance = this; }

void IntroTitle::OnUpdate() { Init(); }

void IntroTitle::Init() {
  Pointer* pointer = Pointer::Instance.get();
  if (_initialized && _registeredOn.get() == pointer) return;
  if (!pointer) return;
  _initialized = true;
  _registeredOn = pointer;
  engine::Ref<IntroTitle> self(this);
  pointer->GameWinEvent.Add([self] {
    if (!self || !self->_letteredTitle) return;
    // Transparent before activation, or the title would show at full colour until the fade-in's
    // delay ends.
    self->SetAlpha(0);
    self->_letteredTitle->SetActive(true);
    self->StopRoutine(self->_fadeIn);
    self->_fadeIn = self->StartRoutine(self->TitleFadeIn());
  });
}

std::vector<IntroTitle::Graphic>& IntroTitle::Graphics() {
  if (!_graphicsTaken && _letteredTitle) {
    _graphicsTaken = true;
    for (auto* r : _letteredTitle->GetComponentsInChildren<engine::Renderer>(true)) _graphics.push_back({r, r->color});
  }
  return _graphics;
}

void IntroTitle::SetAlpha(float k) {
  for (auto& g : Graphics())
    if (g.r) g.r->color = g.full.WithAlpha(g.full.a * k);
}

engine::Routine IntroTitle::TitleFadeIn() {
  co_await engine::Wait::Seconds(kFadeInDelay);
  float t = 0;
  while (t < kFadeInSeconds) {
    float k = t / kFadeInSeconds;
    // Smoothstep easing: 0.125 s in, k is 0.25 and the factor 0.25 * 0.25 * 2.5, about 0.16.
    SetAlpha(k * k * (3 - 2 * k));
    t += engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  SetAlpha(1);
}

void IntroTitle::FadeOutTitle() {
  if (IntroTitle* t = _instance.get()) t->StartRoutine(t->TitleFadeOut());
}

engine::Routine IntroTitle::TitleFadeOut() {
  // From wherever the fade-in had got to.
  StopRoutine(_fadeIn);
  const float base = kFadeSeconds;
  float timer = base;
  std::vector<float> from;
  // The share of full alpha now showing: 0.4 of a full 0.8 gives 0.5, and halfway through the fade
  // the alpha is 0.2. A graphic whose full colour is clear gets 0, which avoids dividing by zero.
  for (auto& g : Graphics()) from.push_back(g.r && g.full.a > 0 ? g.r->color.a / g.full.a : 0);
  while (timer > 0) {
    float k = (base - timer) / base;
    for (size_t i = 0; i < _graphics.size(); ++i)
      if (auto& g = _graphics[i]; g.r) g.r->color = g.full.WithAlpha(g.full.a * from[i] * (1 - k));
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // Back to full colour, so the next showing of the title is opaque again.
  SetAlpha(1);
  if (_letteredTitle) _letteredTitle->SetActive(false);
}
