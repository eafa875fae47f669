/*
 * Assembles the menu out of coded widgets: a main panel and a level panel in one scene, identical
 * pages of blank level buttons in scenes of their own, and three templates. Button presses leave
 * through onClick closures that call MainMenuController, which decides what happens; nothing here
 * switches panels or loads a level. The page dots work the other way, asking LevelSelectController
 * every frame which page is focused. A page scene hands its canvas, panel and buttons over through
 * a LevelSelectBlueprint. Creation order matters throughout, because later siblings draw over
 * earlier ones.
 */
#include "ui/MainMenuLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "ui/InterfaceStyle.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/MyLevelsPage.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// The menu draws over the in-game interface and under the kept fade canvas.
constexpr int kMenuOrder = -2;
/// Level buttons in panel units (a page is 480 wide).
constexpr float kTile = 118;
// Centre-to-centre distances, so tiles stand 28 units apart across and 40 down. Three columns span
// 2 * 146 + 118 = 410 of the page's 480 units; raising the tile or the step eats into the 35 left
// at either side.
constexpr float kTileStepX = 146;
constexpr float kTileStepY = 158;
/// The small stars under a level button's number.
constexpr float kLevelStar = 24, kLevelStarStep = 25;
/// The level select's viewport: one page, scaled to the reference width.
constexpr float kViewportWidth = LevelSelectController::kPageSpacing;
constexpr float kViewportHeight = 680;
// With pages 480 wide this is 2.25, so a 118-unit tile covers 265.5 canvas units and the 680-unit
// viewport 1530. Sizes inside the viewport are in the small units, those outside it in canvas
// units.
constexpr float kViewportScale = 1080.0f / kViewportWidth;

/// A pill button with a label; its image takes the touch.
SceneObject* Pill(WidgetBuilder& b, const std::string& name, SceneObject* parent, Vec2 pos,
                  Vec2 size, engine::Color fill, const std::string& label, engine::Color ink) {
  SceneObject* o = b.Box(name, parent, pos, size);
  b.Image(o, fill, Rounded(0.5f), true);
  o->AddComponent<engine::UIButton>();
  // The label box stops 20 units short of the pill at either side: a 620-wide pill leaves 580 for
  // its text.
  SceneObject* t = b.Box("Label", o, {0, 2}, {size.x - 40, 64});
  b.Text(t, label, 56, ink);
  return o;
}

/// One dot per page under the level select; the focused page's dot is long and bright.
class PageDots : public engine::Component {
 public:
  /// A dot's rectangle and image, found once when it is made.
  struct Dot {
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::UIImage> image;
  };
  // Indexed by page from zero, so dots must be added in page order. Empty when there is a single
  // page, and the update then does nothing.
  std::vector<Dot> Dots;
  void OnUpdate() override {
    auto* select = LevelSelectController::Instance.get();
    // Without a level select the first dot is shown as the focused one.
    int focused = select ? select->FocusedPage() : 0;
    for (size_t i = 0; i < Dots.size(); ++i) {
      engine::RectTransform* r = Dots[i].rect.get();
      engine::UIImage* img = Dots[i].image.get();
      // Either reference may have gone empty since the dot was made; that dot is skipped and the
      // others still update.
      if (!r || !img) continue;
      bool on = static_cast<int>(i) == focused;
      // Eased towards its state, so the long dot slides along with the page.
      float target = on ? kDotLong : kDot;
      // Covers a share of the remaining distance each frame: at 60 frames a second a quarter, so a
      // dot growing from 18 to 52 is 26.5 wide after the first. The cap at 1 keeps a frame longer
      // than 1/15 s from overshooting the target.
      r->sizeDelta.x += (target - r->sizeDelta.x) * std::min(1.0f, 15 * engine::Time::DeltaTime());
      img->color = on ? kCream : kCream.WithAlpha(0.3f);
    }
  }
  static constexpr float kDot = 18;
  static constexpr float kDotLong = 52;
};

/// A rope drawn as a rounded bar from `from` to `to` (canvas units).
void Cord(WidgetBuilder& b, SceneObject* parent, Vec2 from, Vec2 to, float width) {
  Vec2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
  float dx = to.x - from.x, dy = to.y - from.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // Longer than the distance by one width, so that the rounded ends are centred on the two points.
  // From (-170, 70) to (170, 90) at width 14 the bar is about 354.6 long, centred at (0, 80) and
  // turned about 3.4 degrees.
  SceneObject* o = b.Box("Cord", parent, mid, {len + width, width});
  // The rectangle's rotation is in degrees while atan2 gives radians, hence the factor 180/pi.
  o->GetComponent<engine::RectTransform>()->rotation = std::atan2(dy, dx) * 57.29578f;
  b.Image(o, kCream, Rounded(0.5f));
}

/// The title's small board: three pegs, the rope wrapped around them.
void TitleBoard(WidgetBuilder& b, SceneObject* parent) {
  SceneObject* board = b.Node("TitleBoard", parent, {0.5f, 1}, {0.5f, 0.5f}, {0, -470}, {520, 300});
  Vec2 pegs[3] = {{-170, 70}, {170, 90}, {10, -100}};
  // The remainder closes the loop: 0 to 1, 1 to 2, 2 back to 0. All the cords come before the
  // pegs, so the discs cover their ends.
  for (int i = 0; i < 3; ++i) Cord(b, board, pegs[i], pegs[(i + 1) % 3], 14);
  for (int i = 0; i < 3; ++i) {
    SceneObject* shadow = b.Box("PegShadow", board, {pegs[i].x, pegs[i].y - 6}, {118, 118});
    b.Image(shadow, {0, 0, 0, 0.28f}, Disc());
    SceneObject* peg = b.Box(i == 0 ? "FirstPeg" : "Peg", board, pegs[i], {104, 104});
    b.Image(peg, i == 0 ? kCoral : kMustard, Disc());
    SceneObject* core = b.Box("Core", peg, {0, 0}, {34, 34});
    b.Image(core, kNavy.WithAlpha(0.35f), Disc());
  }
}

void BuildMainPanel(WidgetBuilder& b, SceneObject* root, MainMenuController* menu) {
  SceneObject* panel = b.Fill("MainMenu_Panel", root);
  TitleBoard(b, panel);
  SceneObject* title = b.Node("Title", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -760}, {900, 170});
  b.Text(title, "Kaveli", 150, kCream);
  SceneObject* line = b.Node("Underline", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -860}, {260, 12});
  b.Image(line, kCoral, Rounded(0.5f));
  SceneObject* tag = b.Node("Tagline", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -930}, {900, 48});
  b.Text(tag, "Wrap every peg, close the loop", kSmallText, kCream.WithAlpha(0.6f));

  SceneObject* play = Pill(b, "Play", panel, {0, -180}, {620, 170}, kCoral, "Play", kNavy);
  play->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 0.5f};
  SceneObject* levels = Pill(b, "LevelMenu", panel, {0, -390}, {620, 150}, kPanelSolid, "Levels", kCream);
  SceneObject* create = Pill(b, "Create", panel, {-160, -570}, {300, 130}, kPanelSolid, "Create", kCream);
  SceneObject* daily = Pill(b, "Daily", panel, {160, -570}, {300, 130}, kPanelSolid, "Daily", kCream);
  // The fill has zero alpha, so only the label shows, but the image is still there to take the
  // touch over the whole pill.
  SceneObject* quit = Pill(b, "Quit", panel, {0, -740}, {360, 120}, {1, 1, 1, 0}, "Quit", kCream.WithAlpha(0.7f));
  // The closures keep a checked reference instead of the raw pointer, so a press that arrives
  // after the controller is gone does nothing.
  engine::Ref<MainMenuController> m(menu);
  play->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->RollTheTapeButton(); });
  levels->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->ChangeMenuState(MenuState::LevelMenu); });
  quit->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->QuitButton(); });
  create->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->CreateButton(); });
  daily->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->DailyButton(); });
  b.Animate(panel, "menu_main_panel");
}

void BuildLevelPanel(WidgetBuilder& b, SceneObject* root, MainMenuController* menu) {
  SceneObject* panel = b.Fill("LevelMenu_Panel", root);
  // Anchored to the top left corner by its centre: half the button is added to the margin, which
  // leaves kEdge free at the left and kEdge + 40 at the top. The title below uses the same height,
  // so the two stay in line.
  SceneObject* back = b.Node("MainMenu", panel, {0, 1}, {0.5f, 0.5f}, {kEdge + kButton / 2, -kEdge - kButton / 2 - 40},
                           {kButton, kButton});
  auto* look = b.Image(back, kPanelSolid, Disc(), true);
  back->AddComponent<engine::UIButton>()->targetGraphic = look;
  b.Icon(back, "arrow_left", kButton * kIconFraction, kCream);
  engine::Ref<MainMenuController> m(menu);
  back->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->ChangeMenuState(MenuState::MainMenu); });
  SceneObject* title = b.Node("Title", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -kEdge - kButton / 2 - 40}, {600, 90});
  b.Text(title, "Levels", 72, kCream);

  // One page wide, scaled up to the screen: pages sit 480 units apart.
  SceneObject* viewport = b.Box("LevelViewport", panel, {0, -20}, {kViewportWidth, kViewportHeight});
  viewport->GetComponent<engine::RectTransform>()->scale = {kViewportScale, kViewportScale};
  // Left empty here; the level buttons are built in the page scenes.
  b.Fill("LevelSelect_Panel", viewport);

  // Page dots, laid out for the pages the shipped levels fill.
  int pages = LevelSelectController::PageCount(BaseSceneController::LastLevelIndex()) + (MyLevelsPage::HasLevels() ? 1 : 0);
  SceneObject* dots = b.Node("PageDots", panel, {0.5f, 0}, {0.5f, 0.5f}, {0, 205}, {900, 40});
  auto* dotsLook = dots->AddComponent<PageDots>();
  const float pitch = 44;
  // A single page gets no dots. The count is taken once, as the panel is built, so a page added
  // later has no dot until the menu is built again.
  for (int p = 0; p < pages && pages > 1; ++p) {
    // Centres the row on its parent: three pages give -44, 0 and 44, two give -22 and 22. The
    // pitch must stay above 35, half a long dot plus half a short one, or the focused dot touches
    // its neighbours.
    float x = (static_cast<float>(p) - static_cast<float>(pages - 1) / 2) * pitch;
    SceneObject* dot = b.Box("PageDot", dots, {x, 0}, {PageDots::kDot, PageDots::kDot});
    engine::UIImage* look = b.Image(dot, kCream.WithAlpha(0.3f), Rounded(0.5f));
    dotsLook->Dots.push_back({dot->GetComponent<engine::RectTransform>(), look});
  }
  SceneObject* hint = b.Node("SwipeHint", panel, {0.5f, 0}, {0.5f, 0.5f}, {0, 135}, {900, 44});
  b.Text(hint, "Swipe for more levels", kSmallText, kCream.WithAlpha(0.45f));

  // Made after the panel's other children so that it lies over them, and fully transparent until
  // something changes its colour.
  SceneObject* fade = b.Fill("SceneTransitionWhite", panel);
  b.Image(fade, {0, 0, 0, 0});
  b.Animate(panel, "menu_level_panel");
}

}  // namespace

// Each template is a function that fills in a bare root object. Widgets are made in the scene that
// root belongs to, so a copy stays whole wherever it is created. The closures hold the engine by
// reference, so it must outlive every use of them.
void RegisterMainMenuTemplates(engine::Engine& e) {
  auto& t = e.GetTemplates();
  t.Register("Canvas", [](SceneObject& root) {
    root.AddComponent<engine::Canvas>()->sortOrder = 0;
    root.AddComponent<engine::RectTransform>();
  });
  t.Register("SceneTransitionWhite", [&e](SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    WidgetBuilder(e, *root.GetScene()).Image(&root, {0, 0, 0, 0});
  });
  t.Register("WaterMark", [&e](SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    WidgetBuilder b(e, *root.GetScene());
    // Bottom centre, under the level caption: the corners hold the in-game buttons.
    SceneObject* mark = b.Node("Mark", &root, {0.5f, 0}, {0.5f, 0}, {0, 12}, {220, 30});
    b.Text(mark, "kaveli", 26, kCream.WithAlpha(0.16f));
  });
}

MainMenuController* BuildMainMenuScene(engine::Engine& e, engine::Scene& scene) {
  SceneObject* controllerObj = e.CreateObject("MainMenuController", &scene);
  // The level select's controller first: the menu starts it at its own creation.
  controllerObj->AddComponent<LevelSelectController>();
  WidgetBuilder b(e, scene);
  SceneObject* root = e.CreateObject("Canvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kMenuOrder;
  root->AddComponent<engine::RectTransform>();
  // First child of the canvas, so both panels draw over it. Its image takes touches, which keeps a
  // press between the buttons from reaching anything beneath the menu.
  SceneObject* backdrop = b.Fill("Backdrop", root);
  engine::ShapeDesc gradient;
  gradient.kind = engine::ShapeKind::VerticalGradient;
  gradient.from = {0.16f, 0.18f, 0.30f, 1};
  gradient.to = {0.06f, 0.07f, 0.11f, 1};
  b.Image(backdrop, {1, 1, 1, 1}, engine::Sprite::Shape(gradient, {1, 1}), true);

  // Components wake once the whole scene is built, so the controller finds the panels.
  auto* menu = controllerObj->AddComponent<MainMenuController>();
  // Set while the scene is still being built, so the controller already has both flags when it
  // wakes.
  menu->IsNotLevel = true;
  menu->IsMainMenu = true;
  BuildMainPanel(b, root, menu);
  BuildLevelPanel(b, root, menu);
  return menu;
}

// The page number changes nothing: every page scene has the same blank buttons, with empty labels
// and hidden marks. Whoever reads the blueprint has to fill in the level's number, win mark and
// stars.
void BuildLevelSelectPage(engine::Engine& e, engine::Scene& scene, int page) {
  (void)page;
  WidgetBuilder b(e, scene);
  SceneObject* canvasObj = e.CreateObject("LevelSelectCanvas", &scene);
  canvasObj->AddComponent<engine::Canvas>();
  canvasObj->AddComponent<engine::RectTransform>();
  SceneObject* panel = b.Fill("LevelSelectPanel", canvasObj);
  auto* blueprint = e.CreateObject("LevelSelectBlueprint", &scene)->AddComponent<LevelSelectBlueprint>();
  blueprint->LevelSelectCanvas = canvasObj;
  blueprint->LevelSelectPanel = panel;
  for (int i = 0; i < LevelSelectController::kButtonsPerPage; ++i) {
    int col = i % 3, row = i / 3;
    // Fills rows from the left, top row first, and the 1.5 centres four rows on the panel. Button
    // 0 lands at (-146, 237), button 4 at (0, 79) and button 11 at (146, -237).
    Vec2 pos{(static_cast<float>(col) - 1) * kTileStepX, (1.5f - static_cast<float>(row)) * kTileStepY};
    SceneObject* button = b.Box("LevelButton", panel, pos, {kTile, kTile});
    auto* look = b.Image(button, kPanelSolid, Rounded(0.28f), true);
    button->AddComponent<engine::UIButton>()->targetGraphic = look;
    // Covers the whole tile, not just its border, and lightens it slightly. Its size and corner
    // rounding must match the tile's or the two outlines separate.
    SceneObject* ring = b.Box("Edge", button, {0, 0}, {kTile, kTile});
    b.Image(ring, kCream.WithAlpha(0.07f), Rounded(0.28f));
    SceneObject* label = b.Box("LevelText", button, {0, 2}, {kTile, 50});
    b.Text(label, "", 40, kCream);
    // Centred 16 units in from the tile's top right corner; with a radius of 17 it pokes out by
    // one unit on both sides.
    SceneObject* won = b.Node("WonMark", button, {1, 1}, {0.5f, 0.5f}, {-16, -16}, {34, 34});
    b.Image(won, kMustard, Disc());
    SceneObject* tick = b.Box("Tick", won, {0, 1}, {34, 30});
    b.Text(tick, "\u2713", 24, kNavy);
    won->SetActive(false);
    // The best stars of the level, small under its number; hidden until a win earns one.
    SceneObject* stars = b.Box("LevelStars", button, {0, -32}, {3 * kLevelStarStep, kLevelStar});
    for (int k = 0; k < 3; ++k) {
      Vec2 at{(static_cast<float>(k) - 1) * kLevelStarStep, 0};
      std::string n = std::to_string(k + 1);
      // The outline is made before the filled star at the same spot, so a star that is switched on
      // covers it. The three sit at -25, 0 and 25, and their names count from 1.
      SceneObject* slot = b.Box("LevelStarSlot" + n, stars, at, {kLevelStar, kLevelStar});
      b.Image(slot, kCream.WithAlpha(0.3f), engine::Sprite::Image(Icon("star_outline")));
      SceneObject* star = b.Box("LevelStar" + n, stars, at, {kLevelStar, kLevelStar});
      b.Image(star, kMustard, engine::Sprite::Image(Icon("star")));
      star->SetActive(false);
    }
    // Hiding the row hides the outlines too. Showing a result therefore takes two steps: activate
    // the row, then each star that was earned.
    stars->SetActive(false);
    b.Animate(button, "level_button");
    // Added in the order of the loop, so an index in this list is also the button's place on the
    // page.
    blueprint->LevelButtons.emplace_back(button);
  }
}
