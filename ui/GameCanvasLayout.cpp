#include "ui/GameCanvasLayout.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/GameCanvas.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// Over the in-game interface (its bars sit at the same height) and under the
/// back-to-menu canvas's fade, the panels and their dimming.
constexpr int kGameCanvasOrder = kInterfaceOrder + 1;
/// The corner buttons line up with the level arrows of the top bar.
constexpr float kRowY = -140;
constexpr float kCornerButton = kTouch;
constexpr float kCornerIcon = 72;
/// Centred in the bottom bar, level with home and restart.
constexpr float kCaptionY = 115;
constexpr float kCaptionSize = kSmallText;
/// The words under the corner buttons: smaller than the caption, clear of the rope meter.
constexpr float kLabelSize = 28;
constexpr float kLabelGap = 26;

}  // namespace

void RegisterGameCanvasTemplate(engine::Engine& e) {
  e.GetTemplates().Register("GameCanvas", [](SceneObject& root) {
    WidgetBuilder b(root.GetEngine(), *root.GetScene());
    root.AddComponent<engine::Canvas>()->sortOrder = kGameCanvasOrder;
    root.AddComponent<engine::RectTransform>();
    SceneObject* panel = b.Fill("GameCanvasPanel", &root);

    struct Corner {
      const char* name;
      const char* icon;
      const char* label;
      Vec2 anchor;
      float x;
    } corners[] = {{"BackButton", "back", "MENU", {0, 1}, kEdge + kCornerButton / 2},
                   {"HintButton", "unwrap", "UNWRAP", {1, 1}, -kEdge - kCornerButton / 2}};
    for (const Corner& c : corners) {
      SceneObject* button = b.Node(c.name, panel, c.anchor, {0.5f, 0.5f}, {c.x, kRowY}, {kCornerButton, kCornerButton});
      engine::UIImage* disc = b.Image(button, kPanelSolid, Disc(), true);
      button->AddComponent<engine::UIButton>()->targetGraphic = disc;
      b.Icon(button, c.icon, kCornerIcon, kCream);
      // A word under each: two round buttons by the level arrows need telling apart.
      SceneObject* label = b.Node("Label", button, {0.5f, 0}, {0.5f, 0.5f}, {0, -kLabelGap}, {240, kLabelSize + 8});
      b.Text(label, c.label, kLabelSize, kCream.WithAlpha(0.7f));
    }

    SceneObject* caption = b.Node("LevelText", panel, {0.5f, 0}, {0.5f, 0.5f}, {0, kCaptionY}, {420, 56});
    b.Text(caption, "", kCaptionSize, kCream.WithAlpha(0.75f));

    b.Animate(&root, "game_canvas");
    root.AddComponent<GameCanvas>();
  });
}
