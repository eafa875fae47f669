#include "ui/MainMenuLayout.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/InterfaceStyle.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// The menu draws over the in-game interface and under the kept fade canvas.
constexpr int kMenuOrder = -2;
/// Level buttons in panel units (a page is 480 wide).
constexpr float kTile = 118;
constexpr float kTileStepX = 146;
constexpr float kTileStepY = 158;
/// The level select's viewport: one page, scaled to the reference width.
constexpr float kViewportWidth = LevelSelectController::kPageSpacing;
constexpr float kViewportHeight = 680;
constexpr float kViewportScale = 1080.0f / kViewportWidth;

SceneObject* Node(engine::Engine& e, engine::Scene& s, const std::string& name, SceneObject* parent, Vec2 anchor,
                  Vec2 pos, Vec2 size) {
  SceneObject* o = e.CreateObject(name, &s);
  if (parent) o->SetParent(parent, false);
  o->AddComponent<engine::RectTransform>()->Place(anchor, {0.5f, 0.5f}, pos, size);
  return o;
}

SceneObject* Fill(engine::Engine& e, engine::Scene& s, const std::string& name, SceneObject* parent) {
  SceneObject* o = Node(e, s, name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
  o->GetComponent<engine::RectTransform>()->Stretch();
  return o;
}

engine::UIImage* Image(SceneObject* o, engine::Color c, engine::Sprite sprite = {}, bool touch = false) {
  auto* img = o->AddComponent<engine::UIImage>();
  img->color = c;
  img->sprite = sprite;
  img->raycastTarget = touch;
  return img;
}

engine::UIText* Text(SceneObject* o, const std::string& text, float size, engine::Color c) {
  auto* t = o->AddComponent<engine::UIText>();
  t->text = text;
  t->fontPath = FontPath();
  t->fontSize = size;
  t->color = c;
  return t;
}

engine::Animator* Animate(SceneObject* o, const std::string& file) {
  auto* a = o->AddComponent<engine::Animator>();
  a->Load(AnimatorFile(file));
  return a;
}

/// A pill button with a label; its image takes the touch.
SceneObject* Pill(engine::Engine& e, engine::Scene& s, const std::string& name, SceneObject* parent, Vec2 pos,
                  Vec2 size, engine::Color fill, const std::string& label, engine::Color ink) {
  SceneObject* o = Node(e, s, name, parent, {0.5f, 0.5f}, pos, size);
  Image(o, fill, Rounded(0.5f), true);
  o->AddComponent<engine::UIButton>();
  SceneObject* t = Node(e, s, "Label", o, {0.5f, 0.5f}, {0, 2}, {size.x - 40, 64});
  Text(t, label, 56, ink);
  return o;
}

/// A rope drawn as a rounded bar from a to b (canvas units).
void Cord(engine::Engine& e, engine::Scene& s, SceneObject* parent, Vec2 a, Vec2 b, float width) {
  Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  SceneObject* o = Node(e, s, "Cord", parent, {0.5f, 0.5f}, mid, {len + width, width});
  o->GetComponent<engine::RectTransform>()->rotation = std::atan2(dy, dx) * 57.29578f;
  Image(o, kCream, Rounded(0.5f));
}

/// The title's small board: three pegs, the rope wrapped around them.
void TitleBoard(engine::Engine& e, engine::Scene& s, SceneObject* parent) {
  SceneObject* board = Node(e, s, "TitleBoard", parent, {0.5f, 1}, {0, -470}, {520, 300});
  Vec2 pegs[3] = {{-170, 70}, {170, 90}, {10, -100}};
  for (int i = 0; i < 3; ++i) Cord(e, s, board, pegs[i], pegs[(i + 1) % 3], 14);
  for (int i = 0; i < 3; ++i) {
    SceneObject* shadow = Node(e, s, "PegShadow", board, {0.5f, 0.5f}, {pegs[i].x, pegs[i].y - 6}, {118, 118});
    Image(shadow, {0, 0, 0, 0.28f}, Disc());
    SceneObject* peg = Node(e, s, i == 0 ? "FirstPeg" : "Peg", board, {0.5f, 0.5f}, pegs[i], {104, 104});
    Image(peg, i == 0 ? kCoral : kMustard, Disc());
    SceneObject* core = Node(e, s, "Core", peg, {0.5f, 0.5f}, {0, 0}, {34, 34});
    Image(core, kNavy.WithAlpha(0.35f), Disc());
  }
}

void BuildMainPanel(engine::Engine& e, engine::Scene& s, SceneObject* root, MainMenuController* menu) {
  SceneObject* panel = Fill(e, s, "MainMenu_Panel", root);
  TitleBoard(e, s, panel);
  SceneObject* title = Node(e, s, "Title", panel, {0.5f, 1}, {0, -760}, {900, 170});
  Text(title, "Kaveli", 150, kCream);
  SceneObject* line = Node(e, s, "Underline", panel, {0.5f, 1}, {0, -860}, {260, 12});
  Image(line, kCoral, Rounded(0.5f));
  SceneObject* tag = Node(e, s, "Tagline", panel, {0.5f, 1}, {0, -930}, {900, 48});
  Text(tag, "Wrap every peg, close the loop", kSmallText, kCream.WithAlpha(0.6f));

  SceneObject* play = Pill(e, s, "Play", panel, {0, -180}, {620, 170}, kCoral, "Play", kNavy);
  play->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 0.5f};
  SceneObject* levels = Pill(e, s, "LevelMenu", panel, {0, -390}, {620, 150}, kPanelSolid, "Levels", kCream);
  SceneObject* quit = Pill(e, s, "Quit", panel, {0, -570}, {360, 120}, {1, 1, 1, 0}, "Quit", kCream.WithAlpha(0.7f));
  engine::Ref<MainMenuController> m(menu);
  play->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->RollTheTapeButton(); });
  levels->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->ChangeMenuState(MenuState::LevelMenu); });
  quit->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->QuitButton(); });
  Animate(panel, "menu_main_panel");
}

void BuildLevelPanel(engine::Engine& e, engine::Scene& s, SceneObject* root, MainMenuController* menu) {
  SceneObject* panel = Fill(e, s, "LevelMenu_Panel", root);
  SceneObject* back = Node(e, s, "MainMenu", panel, {0, 1}, {kEdge + kButton / 2, -kEdge - kButton / 2 - 40},
                           {kButton, kButton});
  auto* look = Image(back, kPanelSolid, Disc(), true);
  back->AddComponent<engine::UIButton>()->targetGraphic = look;
  SceneObject* icon = Node(e, s, "Icon", back, {0.5f, 0.5f}, {0, 0}, {kButton * kIconFraction, kButton * kIconFraction});
  Image(icon, kCream, engine::Sprite::Image(Icon("arrow_left")));
  engine::Ref<MainMenuController> m(menu);
  back->GetComponent<engine::UIButton>()->onClick.Add([m] { if (m) m->ChangeMenuState(MenuState::MainMenu); });
  SceneObject* title = Node(e, s, "Title", panel, {0.5f, 1}, {0, -kEdge - kButton / 2 - 40}, {600, 90});
  Text(title, "Levels", 72, kCream);

  // One page wide, scaled up to the screen: pages sit 480 units apart.
  SceneObject* viewport = Node(e, s, "LevelViewport", panel, {0.5f, 0.5f}, {0, -20}, {kViewportWidth, kViewportHeight});
  viewport->GetComponent<engine::RectTransform>()->scale = {kViewportScale, kViewportScale};
  Fill(e, s, "LevelSelect_Panel", viewport);

  SceneObject* dots = Node(e, s, "PageDots", panel, {0.5f, 0}, {0, 230}, {600, 40});
  (void)dots;
  SceneObject* hint = Node(e, s, "SwipeHint", panel, {0.5f, 0}, {0, 160}, {900, 44});
  Text(hint, "Swipe for more levels", kSmallText, kCream.WithAlpha(0.45f));

  SceneObject* fade = Fill(e, s, "SceneTransitionWhite", panel);
  Image(fade, {0, 0, 0, 0});
  Animate(panel, "menu_level_panel");
}

}  // namespace

void RegisterMainMenuTemplates(engine::Engine& e) {
  auto& t = e.GetTemplates();
  t.Register("Canvas", [](SceneObject& root) {
    root.AddComponent<engine::Canvas>()->sortOrder = 0;
    root.AddComponent<engine::RectTransform>();
  });
  t.Register("SceneTransitionWhite", [](SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    Image(&root, {0, 0, 0, 0});
  });
  t.Register("WaterMark", [&e](SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->Stretch();
    SceneObject* mark = e.CreateObject("Mark", root.GetScene());
    mark->SetParent(&root, false);
    mark->AddComponent<engine::RectTransform>()->Place({1, 0}, {1, 0}, {-24, 12}, {220, 30});
    Text(mark, "kaveli", 26, kCream.WithAlpha(0.16f));
  });
}

MainMenuController* BuildMainMenuScene(engine::Engine& e, engine::Scene& scene) {
  SceneObject* controllerObj = e.CreateObject("MainMenuController", &scene);
  // The level select's controller first: the menu starts it at its own creation.
  controllerObj->AddComponent<LevelSelectController>();
  SceneObject* root = e.CreateObject("Canvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kMenuOrder;
  root->AddComponent<engine::RectTransform>();
  SceneObject* backdrop = Fill(e, scene, "Backdrop", root);
  engine::ShapeDesc gradient;
  gradient.kind = engine::ShapeKind::VerticalGradient;
  gradient.from = {0.16f, 0.18f, 0.30f, 1};
  gradient.to = {0.06f, 0.07f, 0.11f, 1};
  Image(backdrop, {1, 1, 1, 1}, engine::Sprite::Shape(gradient, {1, 1}), true);

  // Components wake once the whole scene is built, so the controller finds the panels.
  auto* menu = controllerObj->AddComponent<MainMenuController>();
  menu->IsNotLevel = true;
  menu->IsMainMenu = true;
  BuildMainPanel(e, scene, root, menu);
  BuildLevelPanel(e, scene, root, menu);
  return menu;
}

void BuildLevelSelectPage(engine::Engine& e, engine::Scene& scene, int page) {
  (void)page;
  SceneObject* canvasObj = e.CreateObject("LevelSelectCanvas", &scene);
  canvasObj->AddComponent<engine::Canvas>();
  canvasObj->AddComponent<engine::RectTransform>();
  SceneObject* panel = Fill(e, scene, "LevelSelectPanel", canvasObj);
  auto* blueprint = e.CreateObject("LevelSelectBlueprint", &scene)->AddComponent<LevelSelectBlueprint>();
  blueprint->LevelSelectCanvas = canvasObj;
  blueprint->LevelSelectPanel = panel;
  for (int i = 0; i < LevelSelectController::kButtonsPerPage; ++i) {
    int col = i % 3, row = i / 3;
    Vec2 pos{(static_cast<float>(col) - 1) * kTileStepX, (1.5f - static_cast<float>(row)) * kTileStepY};
    SceneObject* b = Node(e, scene, "LevelButton", panel, {0.5f, 0.5f}, pos, {kTile, kTile});
    auto* look = Image(b, kPanelSolid, Rounded(0.28f), true);
    b->AddComponent<engine::UIButton>()->targetGraphic = look;
    SceneObject* ring = Node(e, scene, "Edge", b, {0.5f, 0.5f}, {0, 0}, {kTile, kTile});
    Image(ring, kCream.WithAlpha(0.07f), Rounded(0.28f));
    SceneObject* label = Node(e, scene, "LevelText", b, {0.5f, 0.5f}, {0, 2}, {kTile, 50});
    Text(label, "", 40, kCream);
    SceneObject* won = Node(e, scene, "WonMark", b, {1, 1}, {-16, -16}, {34, 34});
    Image(won, kMustard, Disc());
    SceneObject* tick = Node(e, scene, "Tick", won, {0.5f, 0.5f}, {0, 1}, {34, 30});
    Text(tick, "\u2713", 24, kNavy);
    won->SetActive(false);
    Animate(b, "level_button");
    blueprint->LevelButtons.emplace_back(b);
  }
}
