/*
 * Draws small scenes into an offscreen 200 x 300 picture, saves it as a PNG and checks the colours
 * of chosen pixels. The Drawing fixture owns the engine and an orthographic camera; MakeSprite
 * puts a shape in the scene, Shoot runs one frame and stores the picture's path, and AtWorld reads
 * the pixel over a world point from that file. AtWorld therefore has to follow a Shoot, with the
 * camera still where it was for that frame. Probe points lie a few pixels clear of edges, so that
 * smoothing at a rim does not decide a result.
 */
#include <gtest/gtest.h>

#include "TempPath.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlack{0, 0, 0, 1};

EngineConfig Offscreen() {
  EngineConfig c;
  c.backend = EngineConfig::Backend::Offscreen;
  c.width = 200;
  c.height = 300;
  return c;
}

// An offscreen engine with a camera over the origin: 30 pixels per world unit.
struct Drawing : ::testing::Test {
  Engine engine{Offscreen()};
  Camera* cam = nullptr;
  std::string path;

  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use the renderer
    // without checking it again.
    ASSERT_NE(engine.Renderer(), nullptr);
    auto* o = engine.CreateObject("Main Camera");
    o->SetPosition({0, 0, -10});
    cam = o->AddComponent<Camera>();
    // Half the height of the view: 300 px over 10 units gives 30 px per unit, and the 200 px width
    // shows about 6.67 units, x from -3.33 to 3.33.
    cam->orthographicSize = 5;
    cam->background = kBlack;
  }
  // The layer list is set through a free function and not on the fixture's engine, so it is put
  // back after each test to keep one test's layers out of the next.
  void TearDown() override { SetSortingLayers({"Default"}); }

  SpriteRenderer* MakeSprite(const char* name, ShapeKind kind, Vec3 pos, Vec2 size, Color color) {
    // Holds back OnCreate until the return, when sprite and colour are already set.
    Engine::BuildScope scope(engine);
    auto* o = engine.CreateObject(name);
    o->SetPosition(pos);
    auto* s = o->AddComponent<SpriteRenderer>();
    ShapeDesc d;
    d.kind = kind;
    s->sprite = engine::Sprite::Shape(d, size);
    s->color = color;
    return s;
  }
  // Each call runs a whole frame, so objects destroyed since the last one are still drawn in it.
  // The path is replaced each time, and AtWorld reads only the newest picture.
  void Shoot(const std::string& name) {
    engine.RunFrame(kFrame);
    path = UniqueTempPath("enginedraw_" + name + ".png");
    ASSERT_TRUE(engine.Renderer()->SavePNG(path));
  }
  // Colour of the pixel over a world point (pixel rows run downwards).
  Color AtWorld(Vec2 w) {
    // Screen points count y from the bottom and PNG rows from the top, hence 300 - y. With the
    // camera over the origin, world (1, 1) is screen (130, 180) and so column 130, row 120.
    Vec2 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    // No expected colour is negative, so a failed read cannot pass for a match.
    Color c{-1, -1, -1, -1};
    EXPECT_TRUE(ReadPNGPixel(path, static_cast<int>(s.x), static_cast<int>(300 - s.y), c));
    return c;
  }
};

// The tolerance of 0.05 is about 13 steps of 255, room for rounding and blending. Alpha is not
// compared.
void ExpectColor(Color got, Color want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, 0.05f) << where;
  EXPECT_NEAR(got.g, want.g, 0.05f) << where;
  EXPECT_NEAR(got.b, want.b, 0.05f) << where;
}

}  // namespace

TEST_F(Drawing, DiscAtTheOriginLandsInTheScreenCentre) {
  MakeSprite("Disc", ShapeKind::Disc, {0, 0, 0}, {2, 2}, kRed);
  Shoot("disc");
  Color c;
  ASSERT_TRUE(ReadPNGPixel(path, 100, 150, c));
  ExpectColor(c, kRed, "centre");
  // Radius 1 world unit = 30 px: inside at 25 px, background at 35 px and in the corners.
  ASSERT_TRUE(ReadPNGPixel(path, 125, 150, c));
  ExpectColor(c, kRed, "inside");
  ASSERT_TRUE(ReadPNGPixel(path, 100, 185, c));
  ExpectColor(c, kBlack, "outside");
  ASSERT_TRUE(ReadPNGPixel(path, 124, 174, c));  // 34 px along the diagonal: outside a disc, inside a square
  ExpectColor(c, kBlack, "diagonal");
  ASSERT_TRUE(ReadPNGPixel(path, 2, 2, c));
  ExpectColor(c, kBlack, "corner");
}

TEST_F(Drawing, SpritesFollowTheCameraAndTheirObjects) {
  auto* s = MakeSprite("Square", ShapeKind::Rectangle, {2, 3, 0}, {1, 1}, kGreen);
  cam->Owner()->SetPosition({2, 3, -10});
  Shoot("follow");
  Color c;
  // The square is 3 units up and 2 to the right; it shows in the middle of the picture only
  // because the camera moved there too.
  ASSERT_TRUE(ReadPNGPixel(path, 100, 150, c));
  ExpectColor(c, kGreen, "under the camera");
  // Scale through a parent, then switched off.
  auto* parent = engine.CreateObject("Parent");
  parent->SetPosition({2, 3, 0});
  parent->SetLocalScale({3, 3, 1});
  s->Owner()->SetParent(parent, false);
  // Puts the square on the parent at (2, 3). Its half width of 0.5 grows to 1.5 under the parent's
  // scale of 3, so it reaches x = 3.5 and covers the probe at 3.2; unscaled it would end at 2.5.
  s->Owner()->SetLocalPosition({0, 0, 0});
  Shoot("follow_scaled");
  ExpectColor(AtWorld({3.2f, 3}), kGreen, "scaled by the parent");
  parent->SetActive(false);
  Shoot("follow_hidden");
  ExpectColor(AtWorld({2, 3}), kBlack, "inactive parent");
}

TEST_F(Drawing, RotationTurnsCounterClockwise) {
  auto* bar = MakeSprite("Bar", ShapeKind::Rectangle, {0, 0, 0}, {4, 0.4f}, kBlue);
  bar->Owner()->SetRotation(Quat::Euler(0, 0, 45));
  Shoot("rotated");
  // The probes lie 1.41 units from the centre, within the bar's half length of 2. A clockwise turn
  // would colour (1, -1) instead, which now is 1.41 off the axis of a bar only 0.2 thick to each
  // side.
  ExpectColor(AtWorld({1, 1}), kBlue, "up right");
  ExpectColor(AtWorld({-1, -1}), kBlue, "down left");
  ExpectColor(AtWorld({1, -1}), kBlack, "down right");
}

TEST_F(Drawing, SortingLayerThenOrderDecidesWhatIsOnTop) {
  // Listed from back to front. Default sits in the middle so that an unknown layer can be told
  // from the rearmost one: red on "Nowhere" covers blue on "Back", whereas in a tie the later blue
  // would win.
  SetSortingLayers({"Back", "Default", "Front"});
  struct Case {
    const char* name;
    const char* redLayer;
    int redOrder;
    float redZ;
    const char* blueLayer;
    int blueOrder;
    float blueZ;
    Color want;
  } cases[] = {
      {"higher order on top", "Default", 1, 0, "Default", 0, 0, kRed},
      {"higher order on top, swapped", "Default", 0, 0, "Default", 1, 0, kBlue},
      {"front layer beats order", "Front", 0, 0, "Back", 9, 0, kRed},
      {"unknown layer sorts as Default", "Nowhere", 0, 0, "Back", 0, 0, kRed},
      {"same order: nearer z on top", "Default", 0, 1, "Default", 0, -1, kBlue},
      {"same everything: later object on top", "Default", 0, 0, "Default", 0, 0, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Red covers x from -1 to 1 and blue from -0.5 to 1.5. That gives each probe below its own
    // region: 0.25 lies in both, -0.8 only in red, 1.3 only in blue.
    auto* red = MakeSprite("Red", ShapeKind::Rectangle, {0, 0, c.redZ}, {2, 2}, kRed);
    auto* blue = MakeSprite("Blue", ShapeKind::Rectangle, {0.5f, 0, c.blueZ}, {2, 2}, kBlue);
    red->sortingLayer = c.redLayer;
    red->sortingOrder = c.redOrder;
    blue->sortingLayer = c.blueLayer;
    blue->sortingOrder = c.blueOrder;
    Shoot("sorting");
    ExpectColor(AtWorld({0.25f, 0}), c.want, "overlap");
    ExpectColor(AtWorld({-0.8f, 0}), kRed, "red alone");
    ExpectColor(AtWorld({1.3f, 0}), kBlue, "blue alone");
    engine.Destroy(red->Owner());
    engine.Destroy(blue->Owner());
    // Destroyed objects go at the end of a frame. Without this one, the next case's picture would
    // still show this pair.
    engine.RunFrame(kFrame);
  }
}

TEST_F(Drawing, LineRendererDrawsItsColourAlongItsPath) {
  LineRenderer* line = nullptr;
  {
    Engine::BuildScope scope(engine);
    line = engine.CreateObject("Rope")->AddComponent<LineRenderer>();
    // An upside-down V that fits the view. The probes at (-1.5, -2) and (1.5, -2) are the
    // midpoints of its legs.
    line->SetPositions({{-3, -4, 0}, {0, 0, 0}, {3, -4, 0}});
    line->widthMultiplier = 0.3f;
    line->color = kGreen;
  }
  EXPECT_EQ(line->PositionCount(), 3);
  Shoot("line");
  ExpectColor(AtWorld({-1.5f, -2}), kGreen, "first leg");
  ExpectColor(AtWorld({1.5f, -2}), kGreen, "second leg");
  // The legs meet at the origin, and a point 0.05 below it lies within the line's half width of
  // 0.15, so a gap at the joint would show here.
  ExpectColor(AtWorld({0, -0.05f}), kGreen, "corner");
  ExpectColor(AtWorld({0, -2}), kBlack, "between the legs");
  ExpectColor(AtWorld({0, 1}), kBlack, "above");

  line->color = kGreen.WithAlpha(0);
  Shoot("line_clear");
  ExpectColor(AtWorld({-1.5f, -2}), kBlack, "transparent line");
}

TEST_F(Drawing, NoCameraDrawsOnlyTheClearColour) {
  MakeSprite("Disc", ShapeKind::Disc, {0, 0, 0}, {2, 2}, kRed);
  // The disc stays in the scene and active; only the camera is switched off, so a red centre would
  // mean sprites are drawn without one.
  cam->SetEnabled(false);
  Shoot("nocamera");
  Color c;
  ASSERT_TRUE(ReadPNGPixel(path, 100, 150, c));
  ExpectColor(c, kBlack, "centre");
}

TEST_F(Drawing, PostRenderAndEndOfFrameComeAfterTheFrameIsDrawn) {
  // A screenshot taken in OnPostRender already holds this frame's sprites.
  struct Shooter : Component {
    std::string path;
    bool ok = false;
    // Runs in both frames below and overwrites the same file, so the picture read at the end is
    // the second frame's.
    void OnPostRender() override { ok = GetEngine().Renderer()->SavePNG(path); }
  };
  auto* shooter = engine.CreateObject("Shooter")->AddComponent<Shooter>();
  shooter->path = UniqueTempPath("enginedraw_postrender.png");
  engine.RunFrame(kFrame);  // a first, empty frame
  MakeSprite("Disc", ShapeKind::Disc, {0, 0, 0}, {2, 2}, kRed);
  // Were the hook to run before drawing, the file would hold the empty frame before this one and
  // its centre would be black.
  engine.RunFrame(kFrame);
  ASSERT_TRUE(shooter->ok);
  Color c;
  ASSERT_TRUE(ReadPNGPixel(shooter->path, 100, 150, c));
  ExpectColor(c, kRed, "centre");
}

TEST_F(Drawing, ABackgroundGradientCoveringTheScreenShowsTheSameColoursAsAStretchedOne) {
  // Larger than the screen (10 x 12.5 units over a 6.67 x 10 view): the screen
  // sees the middle of the gradient, from 10 % to 90 % of the way down.
  auto* bg = MakeSprite("Background", ShapeKind::VerticalGradient, {0, 0, 0}, {10, 12.5f}, {1, 1, 1, 1});
  // "from" is the colour at the top edge and "to" the one at the bottom. The sprite stands out
  // 1.25 units above the view, a tenth of its 12.5, so the top row is already 10 % of the way to
  // blue: red 0.9, blue 0.1.
  bg->sprite.shape.from = {1, 0, 0, 1};
  bg->sprite.shape.to = {0, 0, 1, 1};
  auto* small = MakeSprite("Small", ShapeKind::VerticalGradient, {2, 3, 0}, {1, 1}, {1, 1, 1, 1});
  // Equal ends make a plain green square whose colour does not depend on the row probed. The
  // higher order keeps it in front of the background.
  small->sprite.shape.from = small->sprite.shape.to = {0, 1, 0, 1};
  small->sortingOrder = 1;
  Shoot("background");
  Color top, bottom, middle;
  ASSERT_TRUE(ReadPNGPixel(path, 100, 0, top));
  ASSERT_TRUE(ReadPNGPixel(path, 100, 299, bottom));
  ASSERT_TRUE(ReadPNGPixel(path, 100, 150, middle));
  ExpectColor(top, {0.9f, 0, 0.1f, 1}, "top edge");
  ExpectColor(bottom, {0.1f, 0, 0.9f, 1}, "bottom edge");
  ExpectColor(middle, {0.5f, 0, 0.5f, 1}, "middle");
  // A gradient that does not cover the screen is an ordinary sprite.
  ExpectColor(AtWorld({2, 3}), kGreen, "small gradient");
}

TEST_F(Drawing, ASpriteKeepsItsLookFrameAfterFrameAndShowsANewColourAtOnce) {
  // The software backend makes a still sprite once at its size and colour; what
  // it copies from then on must look as drawn, and a change must show in its frame.
  auto* disc = MakeSprite("Disc", ShapeKind::Disc, {0, 0, 0}, {2, 2}, {1, 0.5f, 0, 1});
  std::vector<Color> centre, inside, outside;
  for (int frame = 0; frame < 4; ++frame) {
    // Changed before the frame is run, so this same frame must show it; a copy kept from the first
    // three would still be orange.
    if (frame == 3) disc->color = {0, 0.5f, 1, 1};
    Shoot("still_" + std::to_string(frame));
    centre.push_back(AtWorld({0, 0}));
    // The rim is at 30 px: 0.9 units is 27 px and 1.1 units is 33 px, so a copy that is shifted or
    // resized by a few pixels shows up in one of the two.
    inside.push_back(AtWorld({0.9f, 0}));
    outside.push_back(AtWorld({1.1f, 0}));
  }
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    ExpectColor(centre[frame], {1, 0.5f, 0, 1}, "centre");
    ExpectColor(inside[frame], {1, 0.5f, 0, 1}, "inside the rim");
    ExpectColor(outside[frame], kBlack, "outside");
  }
  ExpectColor(centre[3], {0, 0.5f, 1, 1}, "the new colour in its own frame");
  ExpectColor(inside[3], {0, 0.5f, 1, 1}, "the new colour in its own frame");
}

TEST_F(Drawing, BloomMakesBrightThingsGlowPastTheirEdgesKeepsTheirFacesAndSwitchesOff) {
  // The peg's right edge is at x = 0 and its top at y = 3, so the first two samples lie 0.2 and
  // 0.45 units outside it. The wall's top is at y = -2.25, 0.1 below its sample.
  MakeSprite("Peg", ShapeKind::Disc, {-1, 2, 0}, {2, 2}, {0.98f, 0.86f, 0.45f, 1});
  MakeSprite("Wall", ShapeKind::Rectangle, {0, -2.5f, 0}, {4, 0.5f}, {0.29f, 0.32f, 0.44f, 1});
  cam->background = {0.09f, 0.10f, 0.16f, 1};
  // Sum of the channels, from 0 to 3: the peg comes to 2.29, the wall to 1.05 and the background
  // to 0.35.
  auto brightness = [](Color c) { return c.r + c.g + c.b; };
  struct Sample {
    const char* where;
    Vec2 at;
  };
  const Sample samples[] = {{"just past the peg's edge", {0.2f, 2}},
                            {"a little further", {-1, 3.45f}},
                            {"beside the dark wall", {0, -2.15f}},
                            {"far from both", {2.5f, -4.5f}},
                            {"the peg's own face", {-1, 2}},
                            {"the peg's face near its edge", {-0.25f, 2}}};
  std::vector<float> off, on, offAgain;
  for (int pass = 0; pass < 3; ++pass) {
    cam->bloom = pass == 1;
    Shoot("bloom_" + std::to_string(pass));
    // All three lists are filled in the order of samples, so one index means the same place in
    // each of them.
    for (const Sample& s : samples) (pass == 0 ? off : pass == 1 ? on : offAgain).push_back(brightness(AtWorld(s.at)));
  }
  // The glow fades with distance: the nearer sample has to gain at least 0.15, the further one
  // only 0.03.
  EXPECT_GT(on[0], off[0] + 0.15f) << samples[0].where;
  EXPECT_GT(on[1], off[1] + 0.03f) << samples[1].where;
  EXPECT_NEAR(on[2], off[2], 0.02f) << samples[2].where << ": too dark to glow";
  EXPECT_NEAR(on[3], off[3], 0.01f) << samples[3].where;
  // The glow lies round the peg: its face keeps its colour instead of washing out.
  EXPECT_NEAR(on[4], off[4], 0.02f) << samples[4].where;
  EXPECT_NEAR(on[5], off[5], 0.02f) << samples[5].where;
  // Compared almost exactly, because the same still scene without bloom has to give the same
  // picture and nothing of the glow may stay behind.
  for (size_t i = 0; i < off.size(); ++i) EXPECT_FLOAT_EQ(offAgain[i], off[i]) << "switched off again: " << samples[i].where;
}

// The software backend copies a quad drawn the same way two frames running from
// one made once; turned, mirrored, tinted pictures and shapes must look the same
// copied as drawn, and a turn that changes every frame must still be drawn right.
TEST_F(Drawing, TurnedAndMirroredPicturesLookTheSameCopiedAsDrawn) {
  const std::string sprites = std::string(KAVELI_SOURCE_DIR) + "/assets/sprites/";
  struct Placed {
    const char* file;
    Vec3 pos;
    // A negative width mirrors the picture, as for the hand below.
    Vec2 size;
    float degrees;
    Color color;
  };
  const Placed placed[] = {
      {"peg_hatch.png", {-1.5f, 2.5f, 0}, {2.2f, 2.2f}, 30, {0.5f, 0.6f, 0.9f, 0.8f}},
      {"hand.png", {1.5f, 2.5f, 0}, {-2.0f, 2.0f}, 0, {1, 1, 1, 1}},
      {"peg_sibling.png", {-1.5f, -0.5f, 0}, {2.0f, 2.0f}, -72.5f, {1, 0.9f, 0.7f, 0.75f}},
      {"peg_wrapped.png", {1.5f, -0.5f, 0}, {2.0f, 2.0f}, 41, {0.1f, 0.1f, 0.2f, 0.7f}},
  };
  SpriteRenderer* spinning = MakeSprite("Bar", ShapeKind::RoundedRectangle, {0, -3.5f, 0}, {3, 0.6f}, kGreen);
  for (const Placed& p : placed) {
    Engine::BuildScope scope(engine);
    auto* o = engine.CreateObject(p.file);
    o->SetPosition(p.pos);
    o->SetRotation(Quat::Euler(0, 0, p.degrees));
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = engine::Sprite::Image(sprites + p.file, p.size);
    s->color = p.color;
  }
  std::vector<std::vector<std::uint8_t>> shots;
  for (int frame = 0; frame < 4; ++frame) {
    // Even frames use 35 degrees and odd ones 20, so the bar never has the same turn twice
    // running, while frames 0 and 2, and 1 and 3, can be compared whole.
    spinning->Owner()->SetRotation(Quat::Euler(0, 0, frame % 2 ? 20.f : 35.f));
    Shoot("copied_" + std::to_string(frame));
    int w = 0, h = 0;
    shots.emplace_back();
    ASSERT_TRUE(ReadPNG(path, w, h, shots.back()));
  }
  // Frame 0 is drawn directly, frame 2 from copies; frames 1 and 3 show the
  // bar at another turn, so each of them is drawn afresh in its own frame.
  auto mostApart = [&](int a, int b, int fromRow, int toRow) {
    int most = 0;
    // Rows are 200 pixels of 4 bytes. Every fourth byte is alpha and is left out, and the result
    // is the largest difference of a single channel.
    for (size_t i = static_cast<size_t>(fromRow) * 200 * 4; i < static_cast<size_t>(toRow) * 200 * 4; ++i)
      if (i % 4 != 3) most = std::max(most, std::abs(shots[a][i] - shots[b][i]));
    return most;
  };
  EXPECT_LE(mostApart(0, 2, 0, 300), 3) << "a copied frame strays from the drawn one";
  EXPECT_LE(mostApart(1, 3, 0, 300), 3);
  // At 35 degrees the bar fills rows 222 to 288 or so, which is why the rows from 230 down must
  // differ.
  EXPECT_GT(mostApart(0, 1, 230, 300), 100) << "the turning bar did not follow its turn";
  // These rows hold only the pictures: the lowest, turned 41 degrees, reaches down to y = -1.91,
  // about row 207, and the bar begins below row 220.
  EXPECT_LE(mostApart(0, 1, 0, 220), 3) << "the still pictures changed when the bar turned";
}
