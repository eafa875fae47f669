/*
 * Builds the in-game interface in code and hands its widgets to UISceneManager through that
 * object's fields. BuildInterface makes the canvas, adds the catcher first so it lies behind the
 * rest, then the top bar, the bottom bar with its menu row, the hint and restart buttons, the
 * tutorial hand and a separate spotlight canvas. The InterfaceParts functions build the shared
 * pieces and return their objects without touching the manager. Most clicks are not wired here, so
 * the fields must be filled before code such as InGameMenu::WireButtons reads them.
 */
#include "ui/InterfaceLayout.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "hints/HintButton.h"
#include "ui/InterfaceStyle.h"
#include "ui/SettingsPanel.h"
#include "ui/UISceneManager.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// A round button centred at `pos` from `anchor`: a disc, an icon, and its touch area on top.
SceneObject* RoundButton(WidgetBuilder& b, const std::string& visualName, const std::string& areaName,
                         SceneObject* parent, Vec2 anchor, Vec2 pos, float size, engine::Color disc,
                         const std::string& icon, engine::Color iconColor, SceneObject** area) {
  // The look and the touch area are separate objects: the returned one is what gets animated,
  // while `area` receives the one that is pressed and can be switched off without hiding the disc.
  SceneObject* v = b.Node(visualName, parent, anchor, {0.5f, 0.5f}, pos, {size, size});
  auto* look = b.Image(v, disc, Disc());
  b.Icon(v, icon, size * kIconFraction, iconColor);
  *area = b.TouchArea(areaName, v, look)->Owner();
  return v;
}

}  // namespace

namespace InterfaceParts {

TopBar BuildTopBar(WidgetBuilder& b, SceneObject* root) {
  TopBar t;
  SceneObject* top = b.Node("TopBar", root, {0.5f, 1}, {0.5f, 1}, {0, 0}, {0, kBarHeight});
  auto* topRect = top->GetComponent<engine::RectTransform>();
  // Spreading the anchors from the left to the right edge makes the width of 0 mean "nothing added
  // to the parent's width", so the bar spans any screen.
  topRect->anchorMin = {0, 1};
  topRect->anchorMax = {1, 1};
  b.Image(top, {1, 1, 1, 1}, TopShade());
  t.caption = b.Node("Caption", top, {0.5f, 1}, {0.5f, 0.5f}, {0, -62}, {400, 44});
  b.Text(t.caption, "LEVEL", kSmallText, kCream.WithAlpha(0.6f));
  t.selector = b.Node("Selector", top, {0.5f, 1}, {0.5f, 0.5f}, {0, -140}, {620, kTouch});
  // The text takes the middle 340 of the selector's 620, which leaves 140 on either side for the
  // arrows.
  t.levelText = b.Box("LevelText", t.selector, {0, 0}, {340, 100});
  b.Text(t.levelText, "1 / 1", kLevelText, kCream);
  t.bar = top;
  return t;
}

HintAndRestart BuildHintAndRestart(WidgetBuilder& b, SceneObject* root) {
  HintAndRestart h;
  // The pivot is the centre, so half the button is added to kEdge to keep its rim kEdge from the
  // screen's side. The height is half of the bottom shade's kBarHeight + 20, which puts hint,
  // restart and home on one centre line.
  h.hint = RoundButton(b, "HintButton", "Hint", root, {1, 0}, {-kEdge - kBigButton / 2, kBarHeight / 2 + 10},
                       kBigButton, kCream, "hint", kNavy, &h.hintArea);
  // The badge is centred on the button's top right corner, then pulled 18 inwards both ways so
  // that it overlaps the disc.
  SceneObject* count = b.Node("Count", h.hint, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {70, 70});
  b.Image(count, kCoral, Disc());
  h.hintCount = b.Box("HintCount", count, {0, 2}, {70, 70});
  b.Text(h.hintCount, UISceneManager::HintCountText(0), 44, kNavy);  // navy reads on coral; white does not
  b.Animate(h.hint, "hint_button");
  h.restart = RoundButton(b, "RestartButton", "Restart", root, {1, 0},
                          {-kEdge - kBigButton - kGap - kButton / 2, kBarHeight / 2 + 10}, kButton, kPanelSolid,
                          "restart", kCream, &h.restartArea);
  b.Animate(h.restart, "restart_button");
  return h;
}

SceneObject* BuildBottomShade(WidgetBuilder& b, SceneObject* root) {
  SceneObject* bottom = b.Node("BottomBar", root, {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight + 20});
  auto* bottomRect = bottom->GetComponent<engine::RectTransform>();
  // Stretched across the screen in the same way as the top bar, this time along the lower edge.
  bottomRect->anchorMin = {0, 0};
  bottomRect->anchorMax = {1, 0};
  b.Image(bottom, {1, 1, 1, 1}, BottomShade());
  return bottom;
}

}  // namespace InterfaceParts

void BuildInterface(engine::Engine& e, engine::Scene& scene, UISceneManager& ui) {
  WidgetBuilder b(e, scene);
  SceneObject* root = e.CreateObject("Canvas", &scene);
  ui.InterfaceCanvasGameObject = root;
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = kInterfaceOrder;
  root->AddComponent<engine::RectTransform>();

  // Behind the bars: the catcher that closes the open menu.
  SceneObject* empty = b.Fill("EmptyPanel", root);
  b.Image(empty, kMenuDim, {}, true);
  // A white pressed tint keeps the dimming from changing colour under the finger.
  empty->AddComponent<engine::UIButton>()->pressedTint = {1, 1, 1, 1};
  empty->SetActive(false);
  ui.EmptyPanel = empty;

  // ---- top bar: the level selector
  InterfaceParts::TopBar bar = InterfaceParts::BuildTopBar(b, root);
  SceneObject* top = bar.bar;
  SceneObject* selector = bar.selector;
  SceneObject* levelText = bar.levelText;
  SceneObject* arrows[2];
  for (int i = 0; i < 2; ++i) {
    bool left = i == 0;
    Vec2 side{left ? 0.0f : 1.0f, 0.5f};
    // `side` serves as both anchor and pivot, so each arrow lies inside its end of the selector:
    // {0, 0.5} on the left, {1, 0.5} on the right.
    SceneObject* a = b.Node(left ? "LeftArrow" : "RightArrow", selector, side, side, {0, 0}, {kTouch, kTouch});
    b.Icon(a, left ? "arrow_left" : "arrow_right", 84, kCream);
    b.Image(a, {1, 1, 1, 0}, {}, true);
    // The arrow's own image is transparent and only widens the touch area, so the press is shown
    // on the icon. The icon must stay the first child for this lookup.
    a->AddComponent<engine::UIButton>()->targetGraphic = a->Children().front()->GetComponent<engine::UIImage>();
    arrows[i] = a;
  }
  b.Animate(top, "top_bar");
  ui.TopUIPanelGameObject = top;
  ui.UISceneIndexGameObject = levelText;
  ui.LeftArrowGameObject = arrows[0];
  ui.RightArrowGameObject = arrows[1];

  // ---- bottom bar: home, and the menu that opens above it
  SceneObject* bottom = InterfaceParts::BuildBottomShade(b, root);

  // Five items: leaderboard, sound, no-ads, settings and the way to the main menu.
  const float slot = kMenuWidth / 5;
  // The words under the icons: a little under small print, so the longest two
  // side by side ("NO ADS", "OPTIONS") keep a clear gap.
  constexpr float kRowLabel = 30;
  const float rowWidth = kMenuWidth;
  SceneObject* menu = b.Node("MenuRow", bottom, {0.5f, 1}, {0.5f, 0}, {0, 8}, {rowWidth, 210});
  b.Image(menu, kPanel, Rounded(0.22f));
  // The row is hidden by alpha alone and stays active; InGameMenu::SetRowTouchable decides
  // separately whether its buttons take touches.
  menu->GetComponent<engine::RectTransform>()->alpha = 0;
  struct Item {
    const char* name;
    const char* label;
  } items[] = {{"Leaderboard", "RANKS"}, {"Mute", "SOUND"}, {"NoAds", "NO ADS"}, {"Settings", "OPTIONS"}};
  // Has to match the length of items. The order matters too: the loop picks special cases by
  // index, and the manager's fields are filled from the same indices below.
  constexpr int kItems = 4;
  SceneObject* menuButtons[kItems];
  for (int i = 0; i < kItems; ++i) {
    // Slots are counted from the row's centre: item 0 sits at -2 slots and item 3 at +1, leaving
    // +2 for the main menu button added after the loop.
    float x = (static_cast<float>(i) - 2.0f) * slot;
    SceneObject* item = b.Box(items[i].name, menu, {x, 0}, {slot - 16, 186});
    b.Image(item, {1, 1, 1, 0}, {}, true);
    auto* button = item->AddComponent<engine::UIButton>();
    SceneObject* icon = nullptr;
    // No-ads is drawn from a plate, letters and two slashes; the wider dark slash beneath
    // separates the coral one from the plate.
    if (i == 2) {
      icon = b.Box("Icon", item, {0, 26}, {96, 96});
      b.Image(icon, kCream, Rounded(0.25f));
      SceneObject* ad = b.Box("Letters", icon, {0, 0}, {96, 60});
      b.Text(ad, "AD", 46, kNavy);
      SceneObject* edge = b.Icon(icon, "slash_outline", 120, kPanelSolid, "SlashEdge");
      b.Icon(edge, "slash", 120, kCoral, "Slash");
    } else {
      icon = b.Icon(item, i == 0 ? "leaderboard" : i == 1 ? "speaker" : "settings", 92, kCream);
      icon->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 26};
    }
    // InGameMenu finds this mark as the first child of the button's first child, so nothing may be
    // added to the item before the icon, or to the icon before the mark.
    if (i == 1) {
      // The muted mark: the first child of the icon, shown while the sound is off.
      SceneObject* muted = b.Icon(icon, "slash_outline", 110, kPanelSolid, "Muted");
      b.Icon(muted, "slash", 110, kCoral, "Slash");
      muted->SetActive(false);
    }
    button->targetGraphic = icon->GetComponent<engine::UIImage>();
    SceneObject* label = b.Box("Label", item, {0, -58}, {slot - 16, 40});
    b.Text(label, items[i].label, kRowLabel, kCream.WithAlpha(0.8f));
    menuButtons[i] = item;
  }
  {
    // The main menu: a small grid of level tiles.
    SceneObject* item = b.Box("Menu", menu, {2.0f * slot, 0}, {slot - 16, 186});
    b.Image(item, {1, 1, 1, 0}, {}, true);
    auto* button = item->AddComponent<engine::UIButton>();
    SceneObject* icon = b.Box("Icon", item, {0, 26}, {84, 84});
    auto* iconLook = b.Image(icon, {1, 1, 1, 0});
    for (int k = 0; k < 4; ++k) {
      // k runs left to right, upper pair first: 0 gives (-22, 22) and 3 gives (22, -22). Centres
      // 44 apart with tiles of 36 leave a gap of 8.
      float dx = (k % 2 == 0 ? -1.0f : 1.0f) * 22, dy = (k < 2 ? 1.0f : -1.0f) * 22;
      SceneObject* tile = b.Box("Tile", icon, {dx, dy}, {36, 36});
      b.Image(tile, kCream, Rounded(0.3f));
    }
    button->targetGraphic = iconLook;
    SceneObject* label = b.Box("Label", item, {0, -58}, {slot - 16, 40});
    b.Text(label, "MENU", kRowLabel, kCream.WithAlpha(0.8f));
    ui.MainMenuGameObject = item;
  }
  ui.MenuRowGameObject = menu;
  ui.LeaderboardGameObject = menuButtons[0];
  ui.SoundButtonGameObject = menuButtons[1];
  ui.NoAdsGameObject = menuButtons[2];
  // Settings has no field in the manager, so its click is wired here.
  menuButtons[3]->GetComponent<engine::UIButton>()->onClick.Add([] { SettingsPanel::Open(); });

  SceneObject* home = b.Node("HomeButton", bottom, {0, 0.5f}, {0, 0.5f}, {kEdge, 0}, {kButton, kButton});
  auto* homeLook = b.Image(home, kPanelSolid, Disc());
  // Two touch areas share the one disc, each carrying its own icon. Exactly one should be active:
  // InGameMenu::Toggle swaps them, and the closing one starts off because the menu starts closed.
  SceneObject* openArea = b.TouchArea("Home", home, homeLook)->Owner();
  b.Icon(openArea, "home", kButton * kIconFraction, kCream);
  SceneObject* closeArea = b.TouchArea("Home", home, homeLook)->Owner();
  b.Icon(closeArea, "close", kButton * kIconFraction, kCream);
  closeArea->SetActive(false);
  b.Animate(bottom, "bottom_bar");
  ui.BottomUIPanelGameObject = bottom;
  ui.LogicalHomeButtonGameObject = openArea;
  ui.LogicalHomeButtonForCloseGameObject = closeArea;

  // ---- hint and restart, bottom right, each with its own animator
  InterfaceParts::HintAndRestart buttons = InterfaceParts::BuildHintAndRestart(b, root);
  // The hint behaviour goes on the touch area, not on the disc that the manager keeps as
  // HintButtonGameObject.
  buttons.hintArea->AddComponent<HintButton>();
  ui.HintButtonGameObject = buttons.hint;
  ui.LogicalHintButtonGameObject = buttons.hintArea;
  ui.HintCountTextGameObject = buttons.hintCount;
  ui.RestartButtonGameObject = buttons.restart;
  ui.LogicalRestartButtonGameObject = buttons.restartArea;

  // ---- the hand that points at the hint button during the hint tutorial
  SceneObject* hand = b.Node("HintTutorialHand", root, {1, 0}, {0.5f, 0.5f}, {-kEdge - kBigButton - 60, kBarHeight + 150},
                             {200, 200});
  hand->GetComponent<engine::RectTransform>()->rotation = -135;
  b.Image(hand, kWhite, engine::Sprite::Image(InterfaceStyle::HandSprite()));
  b.Animate(hand, "hint_hand");
  hand->SetActive(false);
  ui.HintTutorialHand = hand;

  // Above the hint tutorial's dimming, under the panels: empty until the tutorial.
  SceneObject* spotlight = e.CreateObject("HintSpotlight", &scene);
  // It needs a canvas of its own because its sort order differs from that of the interface canvas.
  spotlight->AddComponent<engine::Canvas>()->sortOrder = kHintSpotlightOrder;
  spotlight->AddComponent<engine::RectTransform>();
  ui.HintSpotlightCanvasGameObject = spotlight;
}
