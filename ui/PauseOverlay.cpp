/*
 * Shows a dimmed screen with a card while the engine is paused. The component sits on the root
 * canvas and switches only the child screen, so it stays active itself while the screen is hidden.
 */
#include "ui/PauseOverlay.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

using namespace InterfaceStyle;

void PauseOverlay::OnPause(bool paused) {
  if (Screen) Screen->SetActive(paused);
}

// Takes the current state from the engine, so a pause that began before this object started is
// shown too.
void PauseOverlay::OnStart() {
  if (Screen) Screen->SetActive(GetEngine().Paused());
}

PauseOverlay* BuildPauseOverlay(engine::Engine& e, engine::Scene& scene) {
  engine::SceneObject* root = e.CreateObject("PauseCanvas", &scene);
  // Far above the modal panels' 50, so the pause screen covers them as well.
  root->AddComponent<engine::Canvas>()->sortOrder = 1000;
  root->AddComponent<engine::RectTransform>();
  auto* overlay = root->AddComponent<PauseOverlay>();

  WidgetBuilder b(e, scene);
  engine::SceneObject* screen = b.Fill("PauseScreen", root);
  b.Image(screen, {0.03f, 0.04f, 0.08f, 0.8f}, {}, true);  // the whole screen takes the tap that resumes
  // The box is 1.4 times the text size high, leaving room above and below the letters.
  auto text = [&](const char* name, engine::SceneObject* parent, const char* words, float y, float size,
                  engine::Color c) { b.Label(name, parent, {0, y}, {560, size * 1.4f}, words, size, c); };
  // A card in the middle, so the words never sit on whatever the screen shows.
  engine::SceneObject* card = b.Box("PauseCard", screen, {0, 0}, {620, 560});
  b.Image(card, kPanel, Rounded(0.12f));
  engine::SceneObject* disc = b.Box("PauseIcon", card, {0, 120}, {170, 170});
  b.Image(disc, kCoral, Disc());
  b.Icon(disc, "play", 84, kNavy, "PlayMark");
  text("PauseText", card, "PAUSED", -60, kLevelText, kCream);
  text("PauseHint", card, "Tap to play", -160, kSmallText + 4, kCream.WithAlpha(0.7f));
  screen->SetActive(false);
  overlay->Screen = screen;
  return overlay;
}
