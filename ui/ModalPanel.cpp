#include "ui/ModalPanel.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"

void ModalPanel::FadeIn() {
  // The newest fade wins: an unfinished fade-out must not hide the panel later.
  StopRoutine(_fade);
  _fade = StartRoutine(Fade(0, StartTransparency, false));
}

void ModalPanel::FadeOut() {
  StopRoutine(_fade);
  _fade = StartRoutine(Fade(StartTransparency, 0, true));
}

engine::Routine ModalPanel::Fade(float fromAlpha, float toAlpha, bool hideAtEnd) {
  struct Step {
    engine::Ref<engine::UIGraphic> graphic;
    engine::Color from, to;
  };
  // Every graphic keeps its own colour and ends at the same alpha.
  std::vector<Step> steps;
  for (engine::UIGraphic* g : Owner()->GetComponentsInChildren<engine::UIGraphic>()) {
    engine::Color c = g->color;
    steps.push_back({g, {c.r, c.g, c.b, fromAlpha}, {c.r, c.g, c.b, toAlpha}});
  }
  const float base = kFadeSeconds;
  float timer = base;
  while (timer > 0) {
    for (Step& s : steps)
      if (s.graphic) s.graphic->color = engine::Lerp(s.from, s.to, (base - timer) / base);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  for (Step& s : steps)
    if (s.graphic) s.graphic->color = s.to;
  if (hideAtEnd) {
    OnHidden();
    Owner()->SetActive(false);
  } else {
    OnShown();
  }
}
