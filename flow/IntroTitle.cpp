/*
 * Waits each frame for a pointer to hook its win event, shows the title when that event fires, and
 * fades it out on request through the static FadeOutTitle. The title object is switched on and off
 * as a whole.
 */
#include "flow/IntroTitle.h"

#include "board/Pointer.h"
#include "engine/Renderers.h"
#include "engine/Time.h"

void IntroTitle::OnCreate() { _instance = this; }

void IntroTitle::OnUpdate() { Init(); }

void IntroTitle::Init() {
  Pointer* pointer = Pointer::Instance.get();
  // Init runs every frame; without this test each frame would add another callback to the same
  // pointer.
  if (_initialized && _registeredOn.get() == pointer) return;
  if (!pointer) return;
  _initialized = true;
  _registeredOn = pointer;
  engine::Ref<IntroTitle> self(this);
  pointer->GameWinEvent.Add([self] {
    if (self && self->_letteredTitle) self->_letteredTitle->SetActive(true);
  });
}

void IntroTitle::FadeOutTitle() {
  if (IntroTitle* t = _instance.get()) t->StartRoutine(t->TitleFadeOut());
}

engine::Routine IntroTitle::TitleFadeOut() {
  const float base = kFadeSeconds;
  float timer = base;
  struct Graphic {
    engine::Ref<engine::Renderer> r;
    engine::Color start, target;
  };
  std::vector<Graphic> graphics;
  if (_letteredTitle)
    for (auto* r : _letteredTitle->GetComponentsInChildren<engine::Renderer>(true))
      graphics.push_back({r, r->color, r->color.WithAlpha(0)});
  while (timer > 0) {
    // Blends from the stored start colour, not the current one: after 0.1 s of 0.3 an opaque
    // graphic has alpha 0.67. Renderers destroyed during the fade are skipped.
    for (auto& g : graphics)
      if (g.r) g.r->color = engine::Lerp(g.start, g.target, (base - timer) / base);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // Back to full colour, so the next showing of the title is opaque again.
  for (auto& g : graphics)
    if (g.r) g.r->color = g.start;
  if (_letteredTitle) _letteredTitle->SetActive(false);
}
