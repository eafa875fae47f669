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
  dim->color = {0.03f, 0.04f, 0.08f, 0.8f};
  auto node = [&](const char* name, engine::SceneObject* parent, float y, engine::Vec2 size) {
    engine::SceneObject* o = e.CreateObject(name, &scene);
    o->SetParent(parent, false);
    o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size);
    return o;
  };
  auto image = [](engine::SceneObject* o, engine::Color c, engine::Sprite sprite) {
    auto* img = o->AddComponent<engine::UIImage>();
    img->color = c;
    img->sprite = sprite;
    img->raycastTarget = false;  // the whole screen takes the tap that resumes
  };
  auto text = [&](const char* name, engine::SceneObject* parent, const char* words, float y, float size,
                  engine::Color c) {
    auto* t = node(name, parent, y, {560, size * 1.4f})->AddComponent<engine::UIText>();
    t->text = words;
    t->fontPath = FontPath();
    t->fontSize = size;
    t->color = c;
  };
  // A card in the middle, so the words never sit on whatever the screen shows.
  engine::SceneObject* card = node("PauseCard", screen, 0, {620, 560});
  image(card, kPanel, Rounded(0.12f));
  engine::SceneObject* disc = node("PauseIcon", card, 120, {170, 170});
  image(disc, kCoral, Disc());
  image(node("PlayMark", disc, 0, {84, 84}), kNavy, engine::Sprite::Image(Icon("play")));
  text("PauseText", card, "PAUSED", -60, kLevelText, kCream);
  text("PauseHint", card, "Tap to play", -160, kSmallText + 4, kCream.WithAlpha(0.7f));
  screen->SetActive(false);
  overlay->Screen = screen;
  return overlay;
}
