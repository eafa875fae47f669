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
/// The word under the button: small print, clear of the rope meter.
constexpr float kLabelSize = 28;
constexpr float kLabelGap = 26;

}  // namespace

void RegisterGameCanvasTemplate(engine::Engine& e) {
  e.GetTemplates().Register("GameCanvas", [](SceneObject& root) {
    WidgetBuilder b(root.GetEngine(), *root.GetScene());
    root.AddComponent<engine::Canvas>()->sortOrder = kGameCanvasOrder;
    root.AddComponent<engine::RectTransform>();
    SceneObject* panel = b.Fill("GameCanvasPanel", &root);

    // Only the way back to the menu: the bottom bar's Restart unwraps and the top
    // bar says which level this is, so the canvas repeats neither.
    SceneObject* button =
        b.Node("BackButton", panel, {0, 1}, {0.5f, 0.5f}, {kEdge + kCornerButton / 2, kRowY}, {kCornerButton, kCornerButton});
    engine::UIImage* disc = b.Image(button, kPanelSolid, Disc(), true);
    button->AddComponent<engine::UIButton>()->targetGraphic = disc;
    b.Icon(button, "back", kCornerIcon, kCream);
    // A word under it: a round button beside the level arrows needs saying what it is.
    SceneObject* label = b.Node("Label", button, {0.5f, 0}, {0.5f, 0.5f}, {0, -kLabelGap}, {240, kLabelSize + 8});
    b.Text(label, "MENU", kLabelSize, kCream.WithAlpha(0.7f));

    b.Animate(&root, "game_canvas");
    root.AddComponent<GameCanvas>();
  });
}
