/*
 * Builds a canvas holding one centred line of text and a RopeLengthCalculator, and returns the
 * calculator to the caller.
 */
#include "ui/RopeLengthMeterLayout.h"

#include "board/RopeLengthCalculator.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/InterfaceStyle.h"

RopeLengthCalculator* BuildRopeLengthMeter(engine::Engine& e, engine::Scene& scene) {
  using namespace InterfaceStyle;
  engine::Engine::BuildScope scope(e);
  engine::SceneObject* root = e.CreateObject("RopeLengthCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kInterfaceOrder;
  root->AddComponent<engine::RectTransform>();
  engine::SceneObject* text = e.CreateObject("RopeLengthText", &scene);
  text->SetParent(root, false);
  // Just under the top bar, centred, in the quiet small print of the interface.
  text->AddComponent<engine::RectTransform>()->Place({0.5f, 1}, {0.5f, 1}, {0, -(kBarHeight + 12)}, {760, 56});
  auto* t = text->AddComponent<engine::UIText>();
  t->fontPath = InterfaceStyle::FontPath();
  t->fontSize = kSmallText;
  t->color = kCream.WithAlpha(0.7f);
  t->text = "";
  // The calculator sits on the canvas root, not on the label, so it is given the label through
  // UiTextGo before it is returned.
  auto* meter = root->AddComponent<RopeLengthCalculator>();
  meter->UiTextGo = text;
  return meter;
}
