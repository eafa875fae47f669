// The editor's widgets, its board drawing and the play-test scene.
#include <cmath>
#include <set>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/CameraScaler.h"
#include "flow/LevelBuilder.h"
#include "flow/PegLook.h"
#include "ui/EditorScreen.h"
#include "ui/InterfaceStyle.h"
#include "ui/UISceneManager.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// Over the board and the kept canvases' watermark, under the fade.
constexpr int kEditorOrder = -2;
// Offsets from the panel's top edge: the nodes that use it anchor at y = 1, so negative is
// downwards. The play-test's back button and caption use it too, which keeps them level with the
// editor's own top row.
constexpr float kTopRowY = -140;
constexpr float kToolSize = 140;
// Centre to centre. Tools are 140 wide, so 24 is left between them; the selection ring behind each
// is 154 wide and still leaves 10.
constexpr float kToolStep = 164;
// Measured up from the bottom edge, as is the action row. Tools cover 260 to 400 and the 112-high
// pills 94 to 206, so the two rows stay apart.
constexpr float kToolRowY = 330;
constexpr float kActionRowY = 150;
const engine::Color kWallColour{0.29f, 0.32f, 0.44f, 1};
const engine::Color kShadow{0, 0, 0, 0.32f};

// Ring and corner are set whatever the kind. The arguments are positional, so a caller that wants
// another resolution must repeat them: the grid dot passes 0.15 and 0.2 to reach its 32 pixels.
engine::Sprite ShapeSprite(engine::ShapeKind kind, float ring = 0.15f, float corner = 0.2f, int w = 128, int h = 0) {
  engine::ShapeDesc d;
  d.kind = kind;
  d.ringThickness = ring;
  d.cornerRadius = corner;
  d.pixels = w;
  d.heightPixels = h;
  return engine::Sprite::Shape(d);
}

// Returns the button so that a caller can add its click handler in the same statement. Disc and
// Pill return the object instead, and their callers fetch the button from it.
engine::UIButton* Button(SceneObject* o, engine::UIGraphic* look) {
  auto* b = o->AddComponent<engine::UIButton>();
  b->targetGraphic = look;
  return b;
}

/// A round button with an icon (or a short text).
SceneObject* Disc(WidgetBuilder& b, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos, float size,
                  const std::string& icon, const std::string& text = "") {
  // The pivot is the middle, so `pos` runs from the anchor to the disc's centre. A caller that
  // wants a margin adds half the size, as Back does with kEdge + kTouch / 2.
  SceneObject* o = b.Node(name, parent, anchor, {0.5f, 0.5f}, pos, {size, size});
  // The qualifier is needed: inside this unnamed namespace a plain Disc finds the builder
  // function, which hides the sprite of the same name.
  Button(o, b.Image(o, kPanelSolid, InterfaceStyle::Disc(), true));
  if (!icon.empty()) b.Icon(o, icon, size * kIconFraction, kCream);
  if (!text.empty()) b.Label("Label", o, {0, 3}, {size, size * 0.6f}, text, size * 0.45f, kCream);
  return o;
}

// Fixed to the bottom centre of the parent, so `pos` counts up from the bottom edge. The label's
// height and text size do not follow `size`; a much smaller pill would need them changed too.
SceneObject* Pill(WidgetBuilder& b, const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                  engine::Color fill, const std::string& label, engine::Color ink) {
  SceneObject* o = b.Node(name, parent, {0.5f, 0}, {0.5f, 0.5f}, pos, size);
  Button(o, b.Image(o, fill, Rounded(0.5f), true));
  b.Label("Label", o, {0, 2}, {size.x - 24, 52}, label, 42, ink);
  return o;
}

/// The little picture on a tool button.
void ToolGlyph(WidgetBuilder& b, SceneObject* parent, EditorScreen::Tool tool) {
  // The glyphs use the usual palette while BuildEditorBoardView takes the current one, so a tool's
  // picture need not match the colours on the board.
  const PegPalette& pal = PegPalette::Usual();
  // Glyphs are centred 16 above the button's middle, which leaves room for the word that
  // BuildToolbar puts at -44.
  auto disc = [&](Vec2 at, float size, engine::Color c, engine::Sprite s = InterfaceStyle::Disc()) {
    b.Image(b.Box("Glyph", parent, at, {size, size}), c, s);
  };
  switch (tool) {
    case EditorScreen::Tool::Peg:
      disc({0, 16}, 58, pal.free);
      break;
    case EditorScreen::Tool::Wall: {
      SceneObject* bar = b.Box("Glyph", parent, {0, 16}, {84, 24});
      b.Image(bar, kWallColour.WithAlpha(1), Rounded(0.3f));
      bar->GetComponent<engine::RectTransform>()->rotation = 20;
      // A child of the bar, so the 20 degree turn carries it along. The bar reaches 12 above its
      // middle and this strip covers 8 to 12, flush with the edge.
      SceneObject* edge = b.Box("Edge", bar, {0, 10}, {84, 4});
      b.Image(edge, {0.45f, 0.50f, 0.64f, 1}, Rounded(0.5f));
      break;
    }
    case EditorScreen::Tool::First:
      disc({0, 16}, 58, pal.first);
      disc({0, 16}, 40, PegPalette::Shade(pal.first, PegPalette::kStartDepth), ShapeSprite(engine::ShapeKind::Ring, 0.25f));
      break;
    case EditorScreen::Tool::Solid:
      disc({0, 16}, 58, pal.solid);
      for (int i = -1; i <= 1; ++i) {
        SceneObject* stripe = b.Box("Stripe", parent, {static_cast<float>(i) * 14, 16}, {8, 44});
        b.Image(stripe, pal.hatch.WithAlpha(0.6f), Rounded(0.5f));
        stripe->GetComponent<engine::RectTransform>()->rotation = 45;
      }
      break;
    case EditorScreen::Tool::Siblings:
      // Two 44-wide discs at -14 and 14 overlap and span 72 together, so the 76-wide ring just
      // encloses both.
      disc({-14, 16}, 44, pal.free);
      disc({14, 16}, 44, pal.free);
      disc({0, 16}, 76, PegPalette::Shade(pal.free, PegPalette::kSiblingDepth), ShapeSprite(engine::ShapeKind::Ring, 0.08f));
      break;
    case EditorScreen::Tool::Erase:
      b.Image(b.Box("Glyph", parent, {0, 16}, {52, 52}), kCoral, engine::Sprite::Image(InterfaceStyle::Icon("close")));
      break;
  }
}

void BuildTopBar(WidgetBuilder& b, SceneObject* panel, EditorScreen* screen) {
  // Each handler captures this reference by value and tests it before the call, so a click does
  // nothing once the reference is empty.
  engine::Ref<EditorScreen> s(screen);
  SceneObject* back = Disc(b, "EditorBack", panel, {0, 1}, {kEdge + kTouch / 2, kTopRowY}, kTouch, "back");
  back->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->Back(); });
  // Placed one button width plus a gap of 24 to the left of Redo, whose centre is half a button in
  // from the margin.
  SceneObject* undo = Disc(b, "Undo", panel, {1, 1}, {-kEdge - kTouch * 1.5f - 24, kTopRowY}, kTouch, "arrow_left");
  undo->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->Undo(); });
  SceneObject* redo = Disc(b, "Redo", panel, {1, 1}, {-kEdge - kTouch / 2, kTopRowY}, kTouch, "arrow_right");
  redo->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->Redo(); });
  for (SceneObject* o : {undo, redo}) {
    const char* word = o == undo ? "UNDO" : "REDO";
    SceneObject* label = b.Node("Caption", o, {0.5f, 0}, {0.5f, 0.5f}, {0, -26}, {200, 34});
    b.Text(label, word, 26, kCream.WithAlpha(0.6f));
  }

  // Moved 50 left of centre, since the right side holds two buttons and the left side one. The
  // figures line shares the shift; the notice is centred.
  SceneObject* badge = b.Node("Badge", panel, {0.5f, 1}, {0.5f, 0.5f}, {-50, kTopRowY}, {360, 100});
  screen->parts.badge = b.Image(badge, kPanelSolid, Rounded(0.5f));
  // No check has answered when the layout is built, so the badge opens with this word. Later texts
  // reach it through `parts`.
  screen->parts.badgeText = b.Label("BadgeText", badge, {0, 2}, {340, 56}, "checking", 46, kMutedCream);
  SceneObject* figures = b.Node("Figures", panel, {0.5f, 1}, {0.5f, 0.5f}, {-50, kTopRowY - 92}, {620, 44});
  screen->parts.figures = b.Text(figures, "", kSmallText, kCream.WithAlpha(0.8f));
  // The three lines stack without touching: the badge ends 190 below the top edge, the figures
  // cover 210 to 254 and the notice 268 to 312.
  SceneObject* notice = b.Node("Notice", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, kTopRowY - 150}, {1000, 44});
  screen->parts.notice = b.Text(notice, "", 34, kCoral);

}

void BuildToolbar(WidgetBuilder& b, SceneObject* panel, EditorScreen* screen) {
  engine::Ref<EditorScreen> s(screen);
  // A soft shade behind the bar, so the tools read over pegs near the bottom.
  SceneObject* shade = b.Node("ToolShade", panel, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 470});
  b.Image(shade, {1, 1, 1, 1}, BottomShade(), true);
  // Both lists must follow the order of EditorScreen::Tool, because the loop index is cast to the
  // enum. Index 4, for example, gives ToolPair, PAIR and Tool::Siblings. A new tool needs an entry
  // in each list and a higher loop bound.
  const char* names[] = {"ToolPeg", "ToolWall", "ToolFirst", "ToolSolid", "ToolPair", "ToolErase"};
  const char* labels[] = {"PEG", "WALL", "FIRST", "SOLID", "PAIR", "ERASE"};
  for (int i = 0; i < 6; ++i) {
    auto tool = static_cast<EditorScreen::Tool>(i);
    // Subtracting 2.5 centres six tools: the first lands at -410 and the last at 410.
    Vec2 pos{(static_cast<float>(i) - 2.5f) * kToolStep, kToolRowY};
    SceneObject* ring = b.Node("ToolRing", panel, {0.5f, 0}, {0.5f, 0.5f}, pos, {kToolSize + 14, kToolSize + 14});
    // Starts fully transparent. Plates are added in tool order, so an index into toolPlates is the
    // tool's number; building them in another order would mark the wrong button.
    screen->parts.toolPlates.emplace_back(b.Image(ring, kCream.WithAlpha(0), Rounded(0.3f)));
    SceneObject* o = b.Node(names[i], panel, {0.5f, 0}, {0.5f, 0.5f}, pos, {kToolSize, kToolSize});
    Button(o, b.Image(o, kPanelSolid, Rounded(0.28f), true))->onClick.Add([s, tool] { if (s) s->SetTool(tool); });
    ToolGlyph(b, o, tool);
    b.Label("Label", o, {0, -44}, {kToolSize, 32}, labels[i], 26, kCream.WithAlpha(0.85f));
  }
  // Pairs each button with the EditorScreen method it runs, so one loop builds the whole row. The
  // methods must take no arguments and return nothing.
  struct Action {
    const char* name;
    const char* label;
    bool primary;
    void (EditorScreen::*run)();
  } actions[] = {{"Test", "Test", true, &EditorScreen::PlayTest},
                 {"Show", "Show", false, &EditorScreen::ToggleSolution},
                 {"Save", "Save", false, &EditorScreen::Save},
                 {"Share", "Share", false, &EditorScreen::Share},
                 {"PasteCode", "Paste", false, &EditorScreen::PasteCode}};
  for (int i = 0; i < 5; ++i) {
    const Action& a = actions[i];
    // Centres run from -392 to 392 in steps of 196, which leaves 16 between pills 180 wide.
    Vec2 pos{(static_cast<float>(i) - 2) * 196, kActionRowY};
    SceneObject* o = Pill(b, a.name, panel, pos, {180, 112}, a.primary ? kCoral : kPanelSolid, a.label,
                          a.primary ? kNavy : kCream);
    // Copied out because `actions` is a local array that is gone by the time a button is clicked;
    // the handler must not refer to it.
    auto run = a.run;
    o->GetComponent<engine::UIButton>()->onClick.Add([s, run] { if (s) (s.get()->*run)(); });
  }
  // Size of the chosen peg (or wall): shown while one is chosen.
  SceneObject* row = b.Node("SizeRow", panel, {1, 0}, {0.5f, 0.5f}, {-kEdge - 150, kToolRowY + 170}, {300, 120});
  screen->parts.sizeRow = row;
  SceneObject* shrink = Disc(b, "Shrink", row, {0.5f, 0.5f}, {-70, 0}, 110, "", "\xe2\x88\x92");
  shrink->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->Grow(-2); });
  SceneObject* grow = Disc(b, "Grow", row, {0.5f, 0.5f}, {70, 0}, 110, "", "+");
  grow->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->Grow(2); });
  SceneObject* sizeWord = b.Node("SizeWord", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -78}, {300, 32});
  b.Text(sizeWord, "SIZE", 26, kCream.WithAlpha(0.6f));
  row->SetActive(false);
  // The view's size, on the other side.
  SceneObject* view = b.Node("ViewRow", panel, {0, 0}, {0.5f, 0.5f}, {kEdge + 150, kToolRowY + 170}, {300, 120});
  SceneObject* viewOut = Disc(b, "ViewSmaller", view, {0.5f, 0.5f}, {-70, 0}, 110, "", "\xe2\x88\x92");
  viewOut->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->ChangeViewSize(-2); });
  SceneObject* viewIn = Disc(b, "ViewLarger", view, {0.5f, 0.5f}, {70, 0}, 110, "", "+");
  viewIn->GetComponent<engine::UIButton>()->onClick.Add([s] { if (s) s->ChangeViewSize(2); });
  SceneObject* viewWord = b.Node("ViewWord", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -78}, {300, 32});
  b.Text(viewWord, "VIEW", 26, kCream.WithAlpha(0.6f));
}

void BuildSharePanel(WidgetBuilder& b, SceneObject* root, EditorScreen* screen) {
  engine::Ref<EditorScreen> s(screen);
  // Hung on the canvas root beside the editor's panel and filling it, so the dimming covers the
  // top bar and the tools as well as the board.
  SceneObject* panel = b.Fill("SharePanel", root);
  b.Image(panel, {0.02f, 0.03f, 0.06f, 0.6f}, {}, true);
  SceneObject* card = b.Box("ShareCard", panel, {0, 80}, {920, 560});
  b.Image(card, kCard, Rounded(0.12f), true);
  b.Label("Title", card, {0, 190}, {800, 80}, "Share this level", 60, kCream);
  SceneObject* codeBox = b.Box("CodeBox", card, {0, 50}, {820, 110});
  b.Image(codeBox, kNavy, Rounded(0.3f));
  screen->parts.shareText = b.Label("ShareCode", codeBox, {0, 2}, {780, 56}, "", 40, kMustard);
  screen->parts.shareLength = b.Label("ShareLength", card, {0, -50}, {820, 44}, "", kSmallText, kMutedCream);
  SceneObject* close = b.Box("ShareClose", card, {0, -180}, {420, 120});
  // Runs the same Back() as the top bar's button; there is no separate call for closing the card.
  // A change to Back() therefore affects both.
  Button(close, b.Image(close, kCoral, Rounded(0.5f), true))->onClick.Add([s] { if (s) s->Back(); });
  b.Label("Label", close, {0, 2}, {380, 56}, "Done", 46, kNavy);
  screen->parts.sharePanel = panel;
  panel->SetActive(false);
}

/// The message beside the piece at fault: navy words on a coral plate, in the world.
void BuildFaultNote(engine::Engine& e, engine::Scene& scene, EditorScreen* screen) {
  // An empty parent for plate and words, so that moving or hiding the note takes both along. It
  // starts hidden, with no text set.
  SceneObject* note = e.CreateObject("FaultNote", &scene);
  SceneObject* plate = e.CreateObject("FaultPlate", &scene);
  plate->SetParent(note, false);
  auto* ps = plate->AddComponent<engine::SpriteRenderer>();
  ps->sprite = ShapeSprite(engine::ShapeKind::RoundedRectangle, 0.15f, 0.5f, 256, 64);
  ps->color = kCoral;
  // "UI" is the last layer BuildEditorScene lists, so the note is drawn over pegs and walls. Order
  // 10 here against 11 for the text keeps the words above their plate.
  ps->sortingLayer = "UI";
  ps->sortingOrder = 10;
  SceneObject* text = e.CreateObject("FaultText", &scene);
  text->SetParent(note, false);
  auto* t = text->AddComponent<engine::TextRenderer>();
  t->fontPath = FontPath();
  t->pointSize = 48;
  t->height = 0.3f;
  t->color = kNavy;
  t->sortingLayer = "UI";
  t->sortingOrder = 11;
  screen->parts.faultNote = note;
  screen->parts.faultPlate = plate;
  screen->parts.faultText = t;
  note->SetActive(false);
}

// Makes one object with one sprite and returns the renderer; callers reach the object through
// Owner() to place and scale it. A null parent leaves it at the scene's root, as the backdrop
// needs. `layer` should be one of the names given to SetSortingLayers.
engine::SpriteRenderer* Sprite(engine::Engine& e, engine::Scene& scene, SceneObject* parent, const std::string& name,
                               engine::Sprite sprite, engine::Color c, const char* layer, int order) {
  SceneObject* o = e.CreateObject(name, &scene);
  if (parent) o->SetParent(parent, false);
  auto* s = o->AddComponent<engine::SpriteRenderer>();
  s->sprite = sprite;
  s->color = c;
  s->sortingLayer = layer;
  s->sortingOrder = order;
  return s;
}

/// The view the player will see, with the grid's dots inside it.
void BuildGrid(engine::Engine& e, engine::Scene& scene, SceneObject* root, const EditorLevel& level) {
  // halfHeight counts quarter units: 20 gives 5 world units above and below the middle. The width
  // follows from the reference aspect, which is height over width here.
  float hh = static_cast<float>(level.halfHeight) * 0.25f;
  float hw = hh / CameraScaler::kReferenceAspect;
  SceneObject* frame = Sprite(e, scene, root, "ViewFrame", ShapeSprite(engine::ShapeKind::RoundedRectangle, 0.15f, 0.04f, 256, 455),
                              {1, 1, 1, 0.035f}, "Background", 5)->Owner();
  frame->SetLocalScale({2 * hw, 2 * hh, 1});
  engine::Sprite dot = ShapeSprite(engine::ShapeKind::Disc, 0.15f, 0.2f, 32);
  // Dots stand 0.5 apart, on every second line of the 0.25 grid. Rounding down keeps them inside
  // the frame: a half height of 4.75 gives 9 rows each way, the last at 4.5.
  int nx = static_cast<int>(std::floor(hw * 2)), ny = static_cast<int>(std::floor(hh * 2));
  for (int iy = -ny; iy <= ny; ++iy)
    for (int ix = -nx; ix <= nx; ++ix) {
      // Even in both directions means a whole world unit, drawn larger and brighter. The test
      // holds for negative indices too, since -3 % 2 is -1 and not 0.
      bool whole = ix % 2 == 0 && iy % 2 == 0;
      auto* s = Sprite(e, scene, root, "GridDot", dot, kCream.WithAlpha(whole ? 0.16f : 0.07f), "Background", 6);
      s->Owner()->SetPosition({static_cast<float>(ix) * 0.5f, static_cast<float>(iy) * 0.5f, 0});
      float size = whole ? 0.07f : 0.045f;
      s->Owner()->SetLocalScale({size, size, 1});
    }
}

}  // namespace

// Adds objects and removes none, so whatever an earlier call put under `root` has to be cleared
// before drawing again. `lifted`, the selections and `pairFrom` are list indices; -1 matches
// nothing.
void BuildEditorBoardView(engine::Engine& e, engine::Scene& scene, SceneObject* root, const EditorLevel& level,
                          int lifted, int selectedPeg, int selectedWall, int pairFrom, bool ghost) {
  const PegPalette& pal = PegPalette::Current();
  bool preview = ghost;
  // A ghost skips the grid, but pegs are not filtered out below: a caller that wants walls alone
  // passes a level without pegs.
  if (!preview) BuildGrid(e, scene, root, level);
  // Every peg that belongs to a pair, whichever side it is on. Indices go in unchecked, which does
  // no harm because the set is only asked about pegs that exist.
  std::set<int> paired;
  for (auto [a, b] : level.siblings) {
    paired.insert(a);
    paired.insert(b);
  }
  for (size_t i = 0; i < level.pegs.size(); ++i) {
    const EditorPeg& p = level.pegs[i];
    Vec2 at = EditorLevel::World(p.x, p.y);
    // The sprites are scaled directly by the diameter, so a peg of radius 0.4 gets a scale of 0.8,
    // or 0.848 while lifted.
    float d = 2 * EditorLevel::RadiusOf(p);
    bool up = static_cast<int>(i) == lifted;
    // A lifted peg's shadow falls further and softer: it is held above the board.
    auto* shadow = Sprite(e, scene, root, "PegShadow", InterfaceStyle::Disc(), kShadow.WithAlpha(up ? 0.26f : 0.3f),
                          "Circles", -5);
    shadow->Owner()->SetPosition({at.x + (up ? 0.1f : 0.03f), at.y - (up ? 0.18f : 0.06f), 0});
    shadow->Owner()->SetLocalScale({d * (up ? 1.12f : 1.04f), d * (up ? 1.12f : 1.04f), 1});
    SceneObject* peg = e.CreateObject(EditorPegName(static_cast<int>(i)), &scene);
    peg->SetParent(root, false);
    peg->SetPosition({at.x, at.y + (up ? 0.05f : 0), 0});
    float scale = d * (up ? 1.06f : 1);
    peg->SetLocalScale({scale, scale, 1});
    auto* body = peg->AddComponent<engine::SpriteRenderer>();
    body->sprite = InterfaceStyle::Disc();
    body->sortingLayer = "Circles";
    // No colour is set on the body here; Dress receives it together with the three states that
    // decide the look: first, solid and paired.
    PegLook::Dress(e, scene, peg, body, static_cast<int>(i) == level.first, p.solid, paired.count(static_cast<int>(i)) > 0);
    // One ring serves both uses. If the same peg is selected and is the start of a pair, the
    // pair's colour wins. The ring is 0.3 wider than the peg, so it shows 0.15 all round.
    if (static_cast<int>(i) == selectedPeg || static_cast<int>(i) == pairFrom) {
      auto* ring = Sprite(e, scene, root, "Selected", ShapeSprite(engine::ShapeKind::Ring, 0.1f),
                          static_cast<int>(i) == pairFrom ? pal.free : kCream.WithAlpha(0.85f), "Circles", 3);
      ring->Owner()->SetPosition({at.x, at.y, 0});
      ring->Owner()->SetLocalScale({d + 0.3f, d + 0.3f, 1});
    }
  }
  // A thin line between the pegs of each sibling pair.
  for (auto [a, b] : level.siblings) {
    // Must come before the lookups below: a pair that names a peg outside the list would read past
    // its end, so it is left undrawn.
    if (a < 0 || b < 0 || a >= static_cast<int>(level.pegs.size()) || b >= static_cast<int>(level.pegs.size())) continue;
    Vec2 pa = EditorLevel::World(level.pegs[a].x, level.pegs[a].y), pb = EditorLevel::World(level.pegs[b].x, level.pegs[b].y);
    SceneObject* o = e.CreateObject("PairLine", &scene);
    o->SetParent(root, false);
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->positions = {{pa.x, pa.y, 0}, {pb.x, pb.y, 0}};
    line->widthMultiplier = 0.04f;
    line->color = PegPalette::Shade(pal.free, PegPalette::kSiblingDepth).WithAlpha(0.6f);
    // Order -1 in "Walls" puts the line under the walls at 0, and the whole layer lies behind
    // "Circles", so the line's ends disappear beneath the pegs.
    line->sortingLayer = "Walls";
    line->sortingOrder = -1;
  }
  for (size_t i = 0; i < level.walls.size(); ++i) {
    const EditorWall& w = level.walls[i];
    Vec2 a = EditorLevel::World(w.x1, w.y1), b = EditorLevel::World(w.x2, w.y2);
    float len = std::hypot(b.x - a.x, b.y - a.y);
    // The thickness is an index into a table, not a size. It is clamped to 0..3 before the lookup,
    // so -1 reads entry 0 and 7 reads entry 3.
    float thick = EditorLimits::kWallThickness[std::max(0, std::min(3, w.thickness))];
    // atan2 copes with upright walls, where a plain division would fail. A wall from (0, 0) to (1,
    // 1) gets 45 degrees and a length of about 1.41.
    float angle = std::atan2(b.y - a.y, b.x - a.x) * engine::kRad2Deg;
    bool chosen = static_cast<int>(i) == selectedWall && !preview;
    if (chosen) {
      auto* halo = Sprite(e, scene, root, "Selected", ShapeSprite(engine::ShapeKind::RoundedRectangle, 0.15f, 0.5f, 256, 64),
                          kCream.WithAlpha(0.55f), "Walls", -1);
      halo->Owner()->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
      halo->Owner()->SetRotation(engine::Quat::Euler(0, 0, angle));
      // Shows 0.08 beyond each long side and half the thickness more at the ends. A wall 2 long
      // and 0.2 thick gets a halo of 2.36 by 0.36, drawn at order -1 behind it.
      halo->Owner()->SetLocalScale({len + thick + 0.16f, thick + 0.16f, 1});
    }
    // Names count from 1 while the list counts from 0, so walls[0] is "W1".
    auto* s = Sprite(e, scene, root, "W" + std::to_string(i + 1), ShapeSprite(engine::ShapeKind::Rectangle),
                     preview ? kWallColour.WithAlpha(0.55f) : kWallColour, "Walls", 0);
    s->Owner()->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    s->Owner()->SetRotation(engine::Quat::Euler(0, 0, angle));
    s->Owner()->SetLocalScale({len, thick, 1});
    // Its lighter top edge, as the board's walls have.
    auto* edge = Sprite(e, scene, s->Owner(), "Edge", ShapeSprite(engine::ShapeKind::Rectangle),
                        {0.45f, 0.50f, 0.64f, preview ? 0.5f : 1}, "Walls", 1);
    // A child of the wall, so these numbers are fractions of its scaled size: a strip a tenth of
    // the thickness high, centred at 0.45, covers 0.4 to 0.5 and ends flush with the side. It
    // turns and stretches with the wall.
    edge->Owner()->SetLocalPosition({0, 0.45f, 0});
    edge->Owner()->SetLocalScale({1, 0.1f, 1});
  }
}

// Builds the fixed parts of the scene and hands the changeable ones to EditorScreen through
// `parts`. The controller must exist before the widget builders run, since they store their
// results in it and bind their clicks to it. The board itself is not drawn here: boardRoot is left
// empty for the screen to fill.
void BuildEditorScene(engine::Engine& e, engine::Scene& scene) {
  // Listed from back to front. The board view relies on this order: walls and pair lines behind
  // pegs, and the fault note over everything else in the world.
  engine::SetSortingLayers({"Background", "Default", "Walls", "Circles", "Rope", "UI"});
  SceneObject* camObj = e.CreateObject("Camera", &scene);
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  cam->background = LevelBackgroundColour();
  camObj->AddComponent<CameraScaler>();

  auto* screen = e.CreateObject("EditorController", &scene)->AddComponent<EditorScreen>();
  screen->SceneCamera = cam;
  screen->parts.boardRoot = e.CreateObject("EditorBoard", &scene);
  engine::ShapeDesc gradient;
  gradient.kind = engine::ShapeKind::VerticalGradient;
  gradient.from = {0.16f, 0.18f, 0.30f, 1};
  gradient.to = {0.06f, 0.07f, 0.11f, 1};
  // Kept at the scene's root and not under boardRoot, so clearing the board leaves it alone. Order
  // 2 puts it behind the view frame at 5 and the dots at 6.
  screen->parts.backdrop = Sprite(e, scene, nullptr, "EditorBackdrop", engine::Sprite::Shape(gradient), {1, 1, 1, 1}, "Background", 2)->Owner();
  BuildFaultNote(e, scene, screen);

  WidgetBuilder b(e, scene);
  SceneObject* root = e.CreateObject("EditorCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kEditorOrder;
  root->AddComponent<engine::RectTransform>();
  SceneObject* panel = b.Fill("EditorPanel", root);
  BuildTopBar(b, panel, screen);
  BuildToolbar(b, panel, screen);
  BuildSharePanel(b, root, screen);
}

namespace {

/// Keeps the in-game interface away while a level played on its own runs.
class ReturnBar : public engine::Component {
 public:
  std::string returnScene;
  // Repeated at each update, so the interface is hidden again if something else shows it during
  // the level. OnDestroy turns it back on whatever its state was before.
  void OnUpdate() override { UISceneManager::SetInterfaceShown(false); }
  void OnDestroy() override { UISceneManager::SetInterfaceShown(true); }
  void Return() {
    // The scene stays alive for a while after the load is asked for, so a second click could ask
    // again; the flag lets the first one through and is not reset.
    if (leaving_) return;
    leaving_ = true;
    GetEngine().LoadScene(returnScene, engine::LoadSceneMode::Additive);
  }

 private:
  bool leaving_ = false;
};

}  // namespace

void BuildReturningLevelScene(engine::Engine& e, engine::Scene& scene, const LevelData& level,
                              const std::string& returnScene, const std::string& backName,
                              const std::string& backLabel, const std::string& caption) {
  // Has to come first: the loop below looks for the controllers this call creates. It checks the
  // root objects' own components, not their children.
  BuildLevelScene(e, scene, level);
  for (SceneObject* o : scene.RootObjects())
    if (auto* c = o->GetComponent<MultiSceneController>()) c->ReturnScene = returnScene;

  WidgetBuilder b(e, scene);
  SceneObject* root = e.CreateObject("ReturnCanvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kEditorOrder;
  root->AddComponent<engine::RectTransform>();
  auto* bar = root->AddComponent<ReturnBar>();
  // The back button's way out, separate from the controllers' ReturnScene, which serves the win.
  // Both must name the same scene for the two exits to agree.
  bar->returnScene = returnScene;
  engine::Ref<ReturnBar> r(bar);
  SceneObject* panel = b.Fill("ReturnPanel", root);
  SceneObject* back = Disc(b, backName, panel, {0, 1}, {kEdge + kTouch / 2, kTopRowY}, kTouch, "back");
  back->GetComponent<engine::UIButton>()->onClick.Add([r] { if (r) r->Return(); });
  SceneObject* label = b.Node("Label", back, {0.5f, 0}, {0.5f, 0.5f}, {0, -26}, {240, 34});
  b.Text(label, backLabel, 28, kCream.WithAlpha(0.7f));
  SceneObject* title = b.Node("ReturnCaption", panel, {0.5f, 1}, {0.5f, 0.5f}, {0, kTopRowY}, {700, 60});
  b.Text(title, caption, kSmallText, kCream.WithAlpha(0.75f));
}

// Reads the board from the workspace and not from an EditorScreen, so the editor's scene need not
// be alive. The level is converted when this scene is built, from the board as it stands then.
void BuildEditorTestScene(engine::Engine& e, engine::Scene& scene) {
  BuildReturningLevelScene(e, scene, EditorWorkspace::Current().board.Level().ToLevelData(), EditorScreen::kSceneName,
                           "EditorReturn", "EDIT", "TEST PLAY");
}
