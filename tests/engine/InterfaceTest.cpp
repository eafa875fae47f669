// The interface toolkit: canvas scaling, anchored layout, the event system's
// touches and clicks, drawing order, easing and tweens.
#include <gtest/gtest.h>

#include "TempPath.h"
#include "engine/Camera.h"
#include "engine/FullScreenImage.h"
#include "engine/RenderBackend.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// Half a pixel of slack absorbs rounding in the scaled layouts, and the label tells which case
// failed.
void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.5f) << what;
  EXPECT_NEAR(got.y, want.y, 0.5f) << what;
  EXPECT_NEAR(got.w, want.w, 0.5f) << what;
  EXPECT_NEAR(got.h, want.h, 0.5f) << what;
}

// Builds a canvas and hangs widgets under it. It keeps a reference to the engine, so it must not
// outlive it. Several of these on one engine give several canvases, ranked by the order passed in.
struct UI {
  Engine& e;
  SceneObject* root;
  explicit UI(Engine& en, int order = 0) : e(en) {
    root = e.CreateObject("Canvas");
    root->AddComponent<Canvas>()->sortOrder = order;
  }
  RectTransform* Add(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = e.CreateObject(name);
    o->SetParent(parent ? parent : root, false);
    return o->AddComponent<RectTransform>();
  }
  // Takes the rectangle in screen pixels and divides by the canvas scale to get canvas units: at
  // 540x960 the scale is 0.5, so 200 pixels become 400 units. The position counts from the
  // parent's lower-left corner, so it is a true screen position only directly under the root. The
  // image is the graphic that touches hit and that takes the press tint.
  UIButton* Button(const std::string& name, Rect screenRect, SceneObject* parent = nullptr) {
    RectTransform* r = Add(name, parent);
    float k = root->GetComponent<Canvas>()->ScaleFactor();
    r->Place({0, 0}, {0, 0}, {screenRect.x / k, screenRect.y / k}, {screenRect.w / k, screenRect.h / k});
    r->Owner()->AddComponent<UIImage>();
    return r->Owner()->AddComponent<UIButton>();
  }
};

// The scale is the smaller of width/1080 and height/1920, so the whole reference fits. For
// 1920x1080 that is min(1.78, 0.5625) = 0.5625, and the canvas becomes 1920/0.5625 = 3413.3 units
// wide while staying 1920 high.
TEST(InterfaceLayout, TheReferenceFitsEveryWindowAndAnchorsSpreadIntoTheRest) {
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  } cases[] = {{540, 960, 0.5f, {1080, 1920}},
               {1080, 1920, 1, {1080, 1920}},
               {1080, 2340, 1, {1080, 2340}},   // a tall phone: more height
               {1920, 1080, 0.5625f, {3413.3f, 1920}}};  // landscape: more width
  for (auto c : cases) {
    EngineConfig cfg;
    cfg.width = c.w;
    cfg.height = c.h;
    Engine e(cfg);
    UI ui(e);
    auto* canvas = ui.root->GetComponent<Canvas>();
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << at;
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.5f) << at;
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.5f) << at;

    // A 200 x 100 button 48 units from the top-right corner stays in that corner.
    RectTransform* corner = ui.Add("Corner");
    // Anchor and pivot are both the top-right corner, so the left edge lies 48 + 200 = 248 units
    // from the right and the lower edge 48 + 100 = 148 from the top. At 540x960 that gives (416,
    // 886) with a size of 100x50.
    corner->Place({1, 1}, {1, 1}, {-48, -48}, {200, 100});
    ExpectRect(corner->ScreenRect(), {c.w - 248 * c.scale, c.h - 148 * c.scale, 200 * c.scale, 100 * c.scale}, at);
    // A bar stretched along the bottom, 180 tall, spans the whole width.
    RectTransform* bar = ui.Add("Bar");
    // Where the anchors differ, sizeDelta is added to the span between them, so 0 means the full
    // width. Where they are equal, sizeDelta is the size itself, here 180.
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {0, 180};
    ExpectRect(bar->ScreenRect(), {0, 0, float(c.w), 180 * c.scale}, at);
    // A child centred in the bar follows it.
    RectTransform* child = ui.Add("Child", bar->Owner());
    // The child's lower edge sits at (180 - 132) / 2 = 24 units.
    child->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {132, 132});
    ExpectRect(child->ScreenRect(), {c.w * 0.5f - 66 * c.scale, 24 * c.scale, 132 * c.scale, 132 * c.scale}, at);
  }
}

TEST(InterfaceLayout, StretchInsetsOffsetScaleAndRotationPlaceTheDrawnRectangle) {
  // At this size the scale is 1, so the numbers below are both canvas units and pixels.
  EngineConfig cfg;
  cfg.width = 1080;
  cfg.height = 1920;
  Engine e(cfg);
  UI ui(e);
  RectTransform* panel = ui.Add("Panel");
  // The insets are left, bottom, right and top: 1080 - 100 - 300 = 680 wide and 1920 - 200 - 400 =
  // 1320 high.
  panel->Stretch(100, 200, 300, 400);
  ExpectRect(panel->ScreenRect(), {100, 200, 680, 1320}, "insets");

  RectTransform* box = ui.Add("Box", panel->Owner());
  box->Place({0, 0}, {0, 0}, {10, 20}, {200, 100});
  ExpectRect(box->ScreenRect(), {110, 220, 200, 100}, "in the panel");
  box->offset = {5, -5};
  ExpectRect(box->ScreenRect(), {115, 215, 200, 100}, "offset");
  box->offset = {};
  box->scale = {2, 2};  // about the lower-left pivot
  ExpectRect(box->ScreenRect(), {110, 220, 400, 200}, "scaled");
  box->scale = {1, 1};
  box->pivot = {0.5f, 0.5f};
  box->anchoredPosition = {210, 70};  // centre at (100 + 210, 200 + 70)
  // ScreenRect gives the upright bounds of the turned box, so 200x100 becomes 100x200 around the
  // centre (310, 270). The two points tested below lie 90 from the centre, one above and one to
  // the right. Half the turned box is 100 high and 50 wide, so only the first is inside.
  box->rotation = 90;
  ExpectRect(box->ScreenRect(), {310 - 50, 270 - 100, 100, 200}, "rotated");
  EXPECT_TRUE(box->ContainsScreenPoint({310, 360}));   // inside only when turned
  EXPECT_FALSE(box->ContainsScreenPoint({400, 270}));  // inside only unturned
  // A parent's scale carries its children.
  box->rotation = 0;
  // The rotation was reset first, otherwise width and height would come out swapped. Halving the
  // panel turns the 200x100 box into 100x50.
  panel->scale = {0.5f, 0.5f};
  Rect half = box->ScreenRect();
  EXPECT_NEAR(half.w, 100, 0.5f);
  EXPECT_NEAR(half.h, 50, 0.5f);
  panel->alpha = 0.5f;
  box->alpha = 0.5f;
  EXPECT_FLOAT_EQ(box->GroupAlpha(), 0.25f);
}

// Touches, as the mouse gives them: down, moves, up, each in its own frame.
struct Touches : EngineTest {
  // The engine belongs to the base fixture, so it exists before these two members are built and
  // outlives them.
  UI ui{engine};
  EventSystem& events = engine::EnableEventSystem(engine);
  void Down(Vec2 p) { Step(InputEvent::Type::MouseDown, p); }
  void Move(Vec2 p) { Step(InputEvent::Type::MouseMove, p); }
  void Up(Vec2 p) { Step(InputEvent::Type::MouseUp, p); }
  // Queues a single event and runs a frame at once, so no two events share a poll.
  void Step(InputEvent::Type t, Vec2 p) {
    engine.QueueInput({t, p, 0, {}});
    Frames(1);
  }
  // The extra frame lets the release pass completely: a widget keeps its selection through the
  // release frame and loses it in the one after.
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
    Frames(1);
  }
  // The caller owns the returned int, here through a unique_ptr, and must keep it alive as long as
  // the button can still be clicked, because the handler holds the bare pointer.
  static int* Counter(UIButton* b) {
    auto* n = new int(0);
    b->onClick.Add([n] { ++*n; });
    return n;
  }
};

TEST_F(Touches, TheTopmostWidgetThatTakesTouchesGetsTheClick) {
  UIButton* back = ui.Button("Back", {0, 0, 200, 200});
  UIButton* front = ui.Button("Front", {100, 100, 200, 200});  // later sibling: on top
  std::unique_ptr<int> backClicks(Counter(back)), frontClicks(Counter(front));
  // The two buttons overlap from 100 to 200 on both axes, so this point is on both, while (50, 50)
  // is only on the back one.
  Tap({150, 150});
  EXPECT_EQ(*frontClicks, 1);
  EXPECT_EQ(*backClicks, 0);
  Tap({50, 50});
  EXPECT_EQ(*backClicks, 1);

  // Switching the front's touch-taking off lets the touch through to the back.
  front->GetComponent<UIImage>()->raycastTarget = false;
  Tap({150, 150});
  EXPECT_EQ(*backClicks, 2);
  EXPECT_EQ(*frontClicks, 1);

  // A canvas with a higher order is on top of one made later with a lower order.
  front->GetComponent<UIImage>()->raycastTarget = true;
  // At (140, 140) all four buttons now overlap. The lower canvas is created last, so creation
  // order alone would give a different answer than sortOrder.
  UI over(engine, 5), under(engine, -5);
  UIButton* high = over.Button("High", {120, 120, 50, 50});
  UIButton* low = under.Button("Low", {120, 120, 50, 50});
  std::unique_ptr<int> highClicks(Counter(high)), lowClicks(Counter(low));
  Tap({140, 140});
  EXPECT_EQ(*highClicks, 1);
  // The 1 is the click the front button got at the start, so the low button must have none.
  EXPECT_EQ(*lowClicks + *frontClicks, 1);
  EXPECT_EQ(events.Raycast({140, 140}), high->GetComponent<UIGraphic>());
  // Inactive widgets take nothing.
  over.root->SetActive(false);
  // With the top canvas off, the order 0 canvas beats the one at -5, and within it the later
  // sibling wins.
  EXPECT_EQ(events.Raycast({140, 140}), front->GetComponent<UIGraphic>());
}

TEST_F(Touches, AClickNeedsTheTouchToEndOnAnInteractableButton) {
  UIButton* b = ui.Button("B", {0, 0, 200, 200});
  std::unique_ptr<int> clicks(Counter(b));
  UIGraphic* g = b->GetComponent<UIGraphic>();

  Down({50, 50});
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(g->pressTint, b->pressedTint) << "a press darkens at once";
  Move({400, 400});
  EXPECT_EQ(g->pressTint, (Color{1, 1, 1, 1})) << "off the button it looks released";
  Up({400, 400});
  Frames(1);
  EXPECT_EQ(*clicks, 0) << "released off the button";
  EXPECT_FALSE(b->IsPressed());

  Down({50, 50});
  // Sliding off does not end the press. The button stays the touch's owner, so coming back before
  // the release still gives a click, already in the release frame.
  Move({400, 400});
  Move({60, 60});
  Up({60, 60});
  EXPECT_EQ(*clicks, 1) << "slid off and back on";

  b->interactable = false;
  Tap({50, 50});
  EXPECT_EQ(*clicks, 1);
  EXPECT_TRUE(events.IsPointerOverElement({50, 50})) << "a dead button still keeps the touch off the board";

  // Switched off while held: no click when the touch ends.
  b->interactable = true;
  Down({50, 50});
  // Deactivating must drop the press as well as the tint, or a button that is shown again would
  // look held.
  b->Owner()->SetActive(false);
  Up({50, 50});
  Frames(1);
  EXPECT_EQ(*clicks, 1);
  EXPECT_EQ(g->pressTint, (Color{1, 1, 1, 1}));
}

TEST_F(Touches, ATouchAWidgetTookStaysOffTheBoardUntilItEnds) {
  ui.Button("B", {0, 0, 200, 200});
  Down({50, 50});
  EXPECT_NE(events.Selected(), nullptr);
  // The selection follows where the touch began, not where it is now: the pointer is over no
  // element, yet the widget stays selected.
  Move({500, 800});  // off every widget, over the board
  EXPECT_FALSE(events.IsPointerOverElement({500, 800}));
  EXPECT_NE(events.Selected(), nullptr) << "the board asks Selected() and keeps out";
  Up({500, 800});
  EXPECT_NE(events.Selected(), nullptr) << "the release frame still belongs to the widget";
  Frames(1);
  EXPECT_EQ(events.Selected(), nullptr);

  // A touch that begins on the board is not taken, and a selection set by
  // someone else is left alone.
  SceneObject* other = engine.CreateObject("Other");
  events.SetSelected(other);
  Down({500, 800});
  Up({500, 800});
  Frames(1);
  EXPECT_EQ(events.Selected(), other);
}

TEST_F(Touches, ANewTouchInTheFrameAfterARelease) {
  ui.Button("B", {0, 0, 200, 200});
  Down({50, 50});
  // No finger is down here, so it is the mouse release that ends the held touch.
  engine.QueueInput({InputEvent::Type::TouchUp, {50, 50}, 0, {}});
  engine.QueueInput({InputEvent::Type::MouseUp, {50, 50}, 0, {}});
  Frames(1);
  // The next touch begins on the board right away.
  engine.QueueInput({InputEvent::Type::TouchDown, {500, 800}, 3, {}});
  Frames(1);
  EXPECT_EQ(events.Selected(), nullptr);
}

TEST(InterfaceDraw, CanvasesAndFullScreenImagesShareOneOrderAboveTheWorld) {
  EngineConfig cfg;
  // Reading pixels back needs a backend that really draws, so this test does not use the null one.
  cfg.backend = EngineConfig::Backend::Offscreen;
  cfg.width = 108;
  cfg.height = 192;
  Engine e(cfg);
  ASSERT_NE(e.Renderer(), nullptr);
  e.CreateObject("Camera")->AddComponent<Camera>()->background = {0, 0, 0, 1};
  UI ui(e, 0);
  RectTransform* r = ui.Add("Red");
  r->Stretch();
  r->Owner()->AddComponent<UIImage>()->color = {1, 0, 0, 1};
  RectTransform* g = ui.Add("GreenTop");
  // Anchors from half height to the top with a zero sizeDelta make the image cover exactly the
  // upper half.
  g->anchorMin = {0, 0.5f};
  g->anchorMax = {1, 1};
  g->sizeDelta = {};
  auto* green = g->Owner()->AddComponent<UIImage>();
  green->color = {0, 1, 0, 1};
  // Draws and reads back without running a frame, so a changed order, tint or alpha must take
  // effect on the next draw alone.
  auto pixel = [&](int x, int y) {
    e.Draw();
    std::string path = UniqueTempPath("interface_order.png");
    EXPECT_TRUE(e.Renderer()->SavePNG(path));
    Color c;
    EXPECT_TRUE(ReadPNGPixel(path, x, y, c));
    return c;
  };
  EXPECT_GT(pixel(54, 150).r, 0.9f) << "lower half: the red image";
  EXPECT_GT(pixel(54, 40).g, 0.9f) << "upper half (image rows count down): the later sibling";
  // A full-screen image at order 1 covers the order-0 canvas; at order 0 it goes under it.
  auto* dim = e.CreateObject("Dim")->AddComponent<FullScreenImage>();
  dim->tint = {0, 0, 1, 1};
  dim->order = 1;
  EXPECT_GT(pixel(54, 150).b, 0.9f);
  // On equal order the canvas is drawn after the full-screen image and hides it.
  dim->order = 0;
  EXPECT_GT(pixel(54, 150).r, 0.9f);
  // Group alpha fades a widget and its children.
  g->alpha = 0;
  EXPECT_GT(pixel(54, 40).r, 0.9f);
}

TEST(InterfaceDraw, TextSitsWhereItsAlignmentSays) {
  EngineConfig cfg;
  cfg.backend = EngineConfig::Backend::Offscreen;
  cfg.width = 270;
  cfg.height = 480;
  Engine e(cfg);
  ASSERT_NE(e.Renderer(), nullptr);
  e.CreateObject("Camera")->AddComponent<Camera>()->background = {0, 0, 0, 1};
  UI ui(e);
  RectTransform* r = ui.Add("Label");
  // The scale is 270/1080 = 0.25, so the label is 250 pixels wide and centred, spanning x from 10
  // to 260.
  r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
  auto* t = r->Owner()->AddComponent<UIText>();
  t->text = "IIIIIIII";
  t->fontPath = std::string(KAVELI_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf";
  t->fontSize = 120;
  EXPECT_FALSE(t->raycastTarget) << "text lets touches through unless asked";
  // Counts bright pixels in a 41 pixel stretch of the middle row. One pixel would not do, since it
  // could fall in a gap between letters. The stretches around 30 and 240 cover 10 to 50 and 220 to
  // 260, the two ends of the label.
  auto brightAt = [&](int x) {
    e.Draw();
    std::string path = UniqueTempPath("interface_text.png");
    EXPECT_TRUE(e.Renderer()->SavePNG(path));
    int n = 0;
    for (int dx = -20; dx <= 20; ++dx) {
      Color c;
      if (ReadPNGPixel(path, x + dx, 240, c) && c.r > 0.5f) ++n;
    }
    return n;
  };
  t->hAlign = UIText::HAlign::Left;
  EXPECT_GT(brightAt(30), 0);
  EXPECT_EQ(brightAt(240), 0);
  t->hAlign = UIText::HAlign::Right;
  EXPECT_GT(brightAt(240), 0);
  EXPECT_EQ(brightAt(30), 0);
}

// The Back curves leave the 0 to 1 range on the way: OutBack is already past 1 at half time, and
// InBack mirrors it, 1 - 1.0877 = -0.0877. Step stays at 0 until the end. Each name must also
// convert to its curve and back.
TEST(Easing, CurvesRunFromZeroToOneWithTheirShape) {
  struct Case {
    Ease ease;
    const char* name;
    float mid;
  } cases[] = {{Ease::Linear, "linear", 0.5f},       {Ease::InQuad, "inQuad", 0.25f},
               {Ease::OutQuad, "outQuad", 0.75f},    {Ease::InOutQuad, "inOutQuad", 0.5f},
               {Ease::InCubic, "inCubic", 0.125f},   {Ease::OutCubic, "outCubic", 0.875f},
               {Ease::InOutCubic, "inOutCubic", 0.5f}, {Ease::OutBack, "outBack", 1.0877f},
               {Ease::InBack, "inBack", -0.0877f},   {Ease::Step, "step", 0}};
  for (auto c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-5f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-5f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-3f) << c.name;
    EXPECT_NEAR(EaseValue(c.ease, 2), 1, 1e-5f) << c.name << " clamps past the end";
    Ease parsed;
    ASSERT_TRUE(EaseFromName(c.name, parsed));
    EXPECT_EQ(parsed, c.ease);
    EXPECT_STREQ(EaseName(c.ease), c.name);
  }
  Ease e;
  EXPECT_FALSE(EaseFromName("bounce", e));
}

TEST_F(EngineTest, ATweenRoutineEndsExactlyOnItsValue) {
  auto* owner = engine.CreateObject("Owner")->AddComponent<Recorder>(&calls, "o");
  std::vector<float> seen;
  Tween t{10, 20, 0.1f, Ease::OutQuad};
  owner->StartRoutine(RunTween(t, [&](float v) { seen.push_back(v); }));
  // Ten frames of 1/60 s last about 0.167 s, longer than the 0.1 s tween, so the routine has
  // finished. OutQuad does not overshoot, which is why the values may never fall.
  Frames(10);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen.front(), 10);
  EXPECT_FLOAT_EQ(seen.back(), 20);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // A zero duration counts as done before any time passes and reads as its end value.
  Tween instant{0, 5, 0};
  EXPECT_TRUE(instant.Done());
  EXPECT_FLOAT_EQ(instant.Value(), 5);
}

}  // namespace
