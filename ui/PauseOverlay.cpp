#include "ui/PauseOverlay.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/InterfaceStyle.h"

using namespace InterfaceStyle;

void PauseOverlay::OnPause(bool paused) {
  if (Screen) Screen->SetActive(paused);
}

void PauseOverlay::OnStart() {
  if (Screen) Screen->SetActive(GetEngine().Paused());
}

PauseOverlay* BuildPauseOverlay(engine::Engine& e, engine::Scene& scene) {
  engine::SceneObject* root = e.CreateObject("PauseCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = 1000;
  root->AddComponent<engine::RectTransform>();
  auto* overlay = root->AddComponent<PauseOverlay>();

  engine::SceneObject* screen = e.CreateObject("PauseScreen", &scene);
  screen->SetParent(root, false);
  screen->AddComponent<engine::RectTransform>()->Stretch();
  auto* dim = screen->AddComponent<engine::UIImage>();
  dim->color = {0.03f, 0.04f, 0.08f, 0.72f};
  auto text = [&](const char* name, const char* words, float y, float size, engine::Color c) {
    engine::SceneObject* o = e.CreateObject(name, &scene);
    o->SetParent(screen, false);
    o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {900, size * 1.4f});
    auto* t = o->AddComponent<engine::UIText>();
    t->text = words;
    t->fontPath = FontPath();
    t->fontSize = size;
    t->color = c;
  };
  text("PauseText", "PAUSED", 40, 110, kCream);
  text("PauseHint", "Tap to play", -70, kSmallText + 4, kCream.WithAlpha(0.7f));
  screen->SetActive(false);
  overlay->Screen = screen;
  return overlay;
}
