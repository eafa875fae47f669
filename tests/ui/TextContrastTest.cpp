// Every text the interface draws on a fill of its own (buttons, cards, rows,
// badges) reads at a contrast of at least 4.5 : 1 against that fill, on every
// screen the game builds: over a level (bars, panels, settings, leaderboard)
// and on the main menu.
#include <gtest/gtest.h>

#include <cmath>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

using namespace flowtest;

namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(engine::Color a, engine::Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// An image of one colour (a plain colour or a shape), not a gradient or a picture.
bool IsSolidFill(const engine::UIImage& img) {
  if (img.color.a < 0.9f) return false;
  const engine::Sprite& sp = img.sprite;
  if (sp.kind == engine::Sprite::Kind::None) return true;
  return sp.kind == engine::Sprite::Kind::Shape && sp.shape.kind != engine::ShapeKind::VerticalGradient &&
         sp.shape.kind != engine::ShapeKind::HorizontalGradient;
}

/// The nearest fill under a text: the first solid image on it or above it.
const engine::UIImage* FillUnder(const engine::SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* img = o->GetComponent<engine::UIImage>())
      if (IsSolidFill(*img)) return img;
  return nullptr;
}

/// "name: text" of every text below 4.5 : 1 on its fill, the text's own alpha blended in.
std::vector<std::string> FaintTexts(GameSession& s) {
  std::vector<std::string> faint;
  for (engine::UIText* t : s.Engine().FindObjectsOfType<engine::UIText>(true)) {
    if (t->text.empty() || t->color.a <= 0) continue;
    const engine::UIImage* fill = FillUnder(t->Owner());
    if (!fill) continue;
    engine::Color ink = engine::Lerp(fill->color, t->color, t->color.a).WithAlpha(1);
    float c = Contrast(ink, fill->color);
    if (c < 4.5f) faint.push_back(t->Owner()->Name() + ": " + t->text + " (" + std::to_string(c) + ")");
  }
  return faint;
}

}  // namespace

TEST(TextContrast, EveryTextOnAFillReadsAtFourAndAHalfToOne) {
  for (bool menu : {false, true}) {
    GameSessionOptions o = Options(FreshDataDir(menu ? "contrast_menu" : "contrast_level"), Levels(3));
    if (menu) o.startScene = GameSceneNames::kMainMenu;
    GameSession s(o);
    s.RunSeconds(2.0f);
    std::vector<std::string> faint = FaintTexts(s);
    EXPECT_TRUE(faint.empty()) << (menu ? "main menu: " : "level: ") << ::testing::PrintToString(faint);
  }
}
