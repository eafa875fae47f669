/*
 * Draws small frames through the render backends and judges them by pixel colour, texture size or
 * log lines. Offscreen tests go through the Frame helper, which runs one frame, saves it as a PNG
 * and decodes that file again, so the saving and reading code is exercised along with the drawing.
 * Tests of the behaviour the backends share, such as caching, text measuring and failure warnings,
 * run on the offscreen and the null backend alike. The log is shared by the whole process, so each
 * test that counts its lines holds a LogQuiet while it does.
 */
#include <gtest/gtest.h>

#include "TempPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PolylineMesh.h"
#include "engine/RenderBackend.h"

using namespace engine;

namespace {

const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
// An absolute path that need not exist on the machine; the text test asks FontPresent first and
// skips itself without it.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One name must give one path throughout a run: tests save through one call and open the file
// through a later call with the same name.
std::string TempPng(const std::string& name) { return UniqueTempPath("render_" + name + ".png"); }

bool FontPresent() {
  FILE* f = std::fopen(kFont, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

int CountLines(LogLevel level, const std::string& prefix) {
  int n = 0;
  // rfind with start position 0 can match only at the very beginning, which makes this a prefix
  // test. The comparison is a bool, so a matching line adds 1 and others add 0.
  for (const LogLine& l : Log::Lines()) n += l.level == level && l.text.rfind(prefix, 0) == 0;
  return n;
}

// Renders one frame offscreen, saves it and reads pixels back through the PNG file.
class Frame {
 public:
  // Creation may yield null. Assert Ok() before using B() or Draw(), as both dereference the
  // pointer unchecked.
  Frame(int w, int h) : backend_(CreateOffscreenBackend(w, h)) {}
  RenderBackend& B() { return *backend_; }
  bool Ok() const { return backend_ != nullptr; }
  void Draw(Color clear, const std::function<void(RenderBackend&)>& draw, const std::string& name) {
    backend_->BeginFrame(clear);
    draw(*backend_);
    backend_->EndFrame();
    path_ = TempPng(name);
    // A fatal assertion returns from Draw only, so the calling test carries on after a failed
    // save.
    ASSERT_TRUE(backend_->SavePNG(path_));
  }
  const std::string& Path() const { return path_; }
  Color At(int x, int y) const {
    // Starts outside the colour range, so if a failed read leaves it untouched it cannot pass for
    // black. The check below is an EXPECT because ASSERT needs a function returning void.
    Color c{-1, -1, -1, -1};
    EXPECT_TRUE(ReadPNGPixel(path_, x, y, c)) << x << "," << y;
    return c;
  }

 private:
  std::unique_ptr<RenderBackend> backend_;
  std::string path_;
};

// Alpha is not compared. The tolerance of 0.02 is about 5 steps of an 8-bit channel, enough for
// rounding in the blend and in the PNG.
void ExpectColor(Color got, Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.02f) << where;
  EXPECT_NEAR(got.g, want.g, 0.02f) << where;
  EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

// Half of the largest possible sum, 3: a white shape over black counts once it covers more than
// half of the pixel.
bool Lit(Color c) { return c.r + c.g + c.b > 1.5f; }

// The rope's polyline settings in the game: round joins and caps, a soft edge.
PolylineStyle RopeStyle() {
  PolylineStyle style;
  style.cornerVertices = 10;
  style.capVertices = 10;
  // The fade is centred on the nominal border: an 18 wide line is solid up to 8.4 from its middle
  // and gone at 9.6.
  style.feather = 1.2f;
  style.tolerance = 0.2f;
  return style;
}

void DrawPolyline(RenderBackend& b, const std::vector<Vec2>& pts, float width, Color color) {
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  BuildPolylineMesh(pts, width, RopeStyle(), color, verts, indices);
  b.DrawTriangles(kNoTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                  static_cast<int>(indices.size()));
}

// Clears the log on entry so counts start at zero, and on exit so nothing leaks into the next
// test. Leaving turns the echo on whatever it was before, so nested use would end the silence
// early.
struct LogQuiet {
  LogQuiet() {
    Log::Clear();
    Log::SetEcho(false);
  }
  ~LogQuiet() {
    Log::SetEcho(true);
    Log::Clear();
  }
};

}  // namespace

TEST(OffscreenBackend, DrawsARedDiscOnBlackAndSavesAPng) {
  Frame f(64, 64);
  ASSERT_TRUE(f.Ok());
  EXPECT_TRUE(f.B().IsHeadless());
  EXPECT_EQ(f.B().Width(), 64);
  EXPECT_EQ(f.B().Height(), 64);
  ShapeDesc disc;
  TextureId id = f.B().MakeShape(disc);
  ASSERT_NE(id, kNoTexture);
  f.Draw(kBlack, [&](RenderBackend& b) { b.DrawQuad(id, {32, 32}, {40, 40}, 0, kRed); }, "disc");
  // The quad is 40 wide around x = 32, so the disc's radius is 20: 17 to the right is inside and
  // 22 is outside.
  ExpectColor(f.At(32, 32), kRed, "centre");
  ExpectColor(f.At(32 + 17, 32), kRed, "inside the edge");
  ExpectColor(f.At(32 + 22, 32), kBlack, "outside the edge");
  // 15 across and 15 down is about 21.2 from the centre: within the quad but beyond the disc, so
  // this fails if the shape is drawn as a plain square.
  ExpectColor(f.At(32 + 15, 32 + 15), kBlack, "corner of the quad");
  ExpectColor(f.At(1, 1), kBlack, "corner of the frame");
  Color c;
  // Column 64 is the first one past the right edge of a 64 wide image; the read must refuse it
  // instead of wrapping into the next row.
  EXPECT_FALSE(ReadPNGPixel(TempPng("disc"), 64, 0, c));
  EXPECT_FALSE(ReadPNGPixel(TempPng("no_such_file"), 0, 0, c));
}

TEST(OffscreenBackend, RotationIsCounterClockwiseOnScreen) {
  // A tall bar through (50, 50); its top end (y down) leans the way the bar turns.
  struct Case {
    float degrees;
    int litX, litY, darkX, darkY;
  };
  // The bar reaches 30 from its centre and 4 to each side. At 45 degrees the lit point (36, 36) is
  // about 19.8 out along the upper left diagonal, and the dark point is its mirror image, so
  // turning the wrong way fails both checks.
  const std::vector<Case> cases = {
      {0, 50, 30, 30, 50},
      {45, 36, 36, 64, 36},    // counter-clockwise: the top leans left
      {-45, 64, 36, 36, 36},   // clockwise: the top leans right
      {90, 30, 50, 50, 30},    // lying flat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Frame f(100, 100);
    ASSERT_TRUE(f.Ok());
    f.Draw(kBlack, [&](RenderBackend& b) { b.DrawQuad(kNoTexture, {50, 50}, {8, 60}, c.degrees, {1, 1, 1, 1}); },
           "rotation");
    EXPECT_TRUE(Lit(f.At(c.litX, c.litY)));
    EXPECT_FALSE(Lit(f.At(c.darkX, c.darkY)));
  }
}

TEST(OffscreenBackend, DrawsPolylineTrianglesWithAlphaBlending) {
  Frame f(100, 100);
  ASSERT_TRUE(f.Ok());
  std::vector<Vertex2D> verts;
  std::vector<int> indices;
  // Width 10 gives a radius of 5, so the line fills y 25 to 35. Its cap reaches x = 5, which is
  // why x = 7 is lit, while y = 40 is clear of it.
  BuildPolylineMesh({{10, 30}, {90, 30}}, 10, 0, 4, {0, 1, 0, 1}, verts, indices);
  std::vector<Vertex2D> half;
  std::vector<int> halfIdx;
  BuildPolylineMesh({{10, 70}, {90, 70}}, 10, 0, 4, {1, 1, 1, 0.5f}, half, halfIdx);
  f.Draw(kBlack,
         [&](RenderBackend& b) {
           b.DrawTriangles(kNoTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
           b.DrawTriangles(kNoTexture, half.data(), static_cast<int>(half.size()), halfIdx.data(),
                           static_cast<int>(halfIdx.size()));
         },
         "polyline");
  ExpectColor(f.At(50, 30), {0, 1, 0, 1}, "on the line");
  ExpectColor(f.At(7, 30), {0, 1, 0, 1}, "in the round cap");
  ExpectColor(f.At(50, 40), kBlack, "beside the line");
  Color blended = f.At(50, 70);
  // Half opaque yellow over black gives 0.5 red. If triangles overlapped here, a second coat would
  // raise it to 0.75. Alpha stays 1 because the background was opaque.
  EXPECT_NEAR(blended.r, 0.5f, 0.03f);
  EXPECT_NEAR(blended.a, 1.f, 0.01f);
}

TEST(OffscreenBackend, TintsAndMirrorsQuads) {
  Frame f(40, 20);
  ASSERT_TRUE(f.Ok());
  ShapeDesc grad;
  grad.kind = ShapeKind::HorizontalGradient;
  grad.pixels = 16;
  grad.from = {1, 1, 1, 1};
  grad.to = {0, 0, 0, 1};
  TextureId id = f.B().MakeShape(grad);
  f.Draw(kBlack,
         [&](RenderBackend& b) {
           b.DrawQuad(id, {10, 10}, {20, 20}, 0, {0, 0, 1, 1});   // white end on the left, tinted blue
           // A negative width flips the picture but still fills x 20 to 40, so the two quads meet
           // at x = 20 without overlapping.
           b.DrawQuad(id, {30, 10}, {-20, 20}, 0, {1, 1, 1, 1});  // mirrored: white end on the right
         },
         "mirror");
  ExpectColor(f.At(0, 10), {0, 0, 1, 1}, "tinted white end");
  EXPECT_LT(f.At(18, 10).b, 0.2f);
  EXPECT_GT(f.At(38, 10).r, 0.8f);
  EXPECT_LT(f.At(22, 10).r, 0.2f);
}

// Plain rectangles (the dimming behind panels among them) blend over what is
// under them by their alpha, on the whole pixels their edges start on, and
// clip at the screen's edges.
TEST(OffscreenBackend, PlainRectanglesBlendByTheirAlphaAndClip) {
  const Color under{0.2f, 0.6f, 1.0f, 1};
  struct Case {
    Color fill;
    Vec2 centre, size;
  };
  const Case cases[] = {
      {{0, 0, 0, 140 / 255.f}, {20, 10}, {40, 20}},     // the panels' dimming, over the whole screen
      {{1, 0.5f, 0, 0.25f}, {10.7f, 5.7f}, {10, 6}},  // fractional edges start on pixel 5 and 2
      {{1, 1, 1, 1}, {-2, 18}, {10, 10}},             // partly off the screen
      {{1, 0, 0, 0}, {20, 10}, {40, 20}},             // transparent: nothing
  };
  for (const Case& c : cases) {
    Frame f(40, 20);
    ASSERT_TRUE(f.Ok());
    f.Draw(under, [&](RenderBackend& b) { b.DrawQuad(kNoTexture, c.centre, c.size, 0, c.fill); }, "fill");
    // The casts drop the fraction: centre 10.7 with width 10 starts at 5.7, so pixel 5, and ends
    // before pixel 15. The third case spans x -7 to 3, of which the loop sees just columns 0 to 2.
    const int x0 = static_cast<int>(c.centre.x - c.size.x / 2), y0 = static_cast<int>(c.centre.y - c.size.y / 2);
    const int x1 = x0 + static_cast<int>(c.size.x), y1 = y0 + static_cast<int>(c.size.y);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(ReadPNG(f.Path(), w, h, px));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        Color want = under;
        // The alpha acts once, as the blend weight. For the second case red becomes 0.2 + 0.8 *
        // 0.25 = 0.4 and blue 1 - 0.25 = 0.75.
        if (inside) want = Lerp(under, Color{c.fill.r, c.fill.g, c.fill.b, 1}, c.fill.a);
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        Color got{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
        if (std::fabs(got.r - want.r) > 0.01f || std::fabs(got.g - want.g) > 0.01f || std::fabs(got.b - want.b) > 0.01f) {
          ADD_FAILURE() << "fill alpha " << c.fill.a << " at " << x << "," << y << " (inside " << inside << ")";
          // Stops at the first wrong pixel, which also ends the remaining cases; otherwise one bad
          // fill could report up to 800 failures.
          return;
        }
      }
  }
}

TEST(OffscreenBackend, DrawsTexturedTriangles) {
  Frame f(40, 20);
  ASSERT_TRUE(f.Ok());
  ShapeDesc grad;
  grad.kind = ShapeKind::HorizontalGradient;
  grad.from = {0, 0, 0, 1};
  grad.to = {1, 1, 1, 1};
  TextureId id = f.B().MakeShape(grad);
  // The texture's dark-to-light run mapped right to left across the frame.
  const Color yellow{1, 1, 0, 1};
  // The horizontal texture coordinate is 1 at the left corners and 0 at the right, so pixel 2
  // samples near the light end and pixel 37 near the dark end.
  const Vertex2D quad[4] = {{{0, 0}, yellow, {1, 0}}, {{40, 0}, yellow, {0, 0}},
                            {{40, 20}, yellow, {0, 1}}, {{0, 20}, yellow, {1, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  f.Draw(kBlack, [&](RenderBackend& b) { b.DrawTriangles(id, quad, 4, idx, 6); }, "textured");
  Color left = f.At(2, 10), right = f.At(37, 10);
  EXPECT_GT(left.r, 0.8f);
  EXPECT_LT(left.b, 0.1f);  // vertex colour multiplies the texture
  EXPECT_LT(right.r, 0.2f);
}

TEST(RenderBackends, CacheTexturesAndReportSizes) {
  std::vector<std::unique_ptr<RenderBackend>> backends;
  backends.push_back(CreateOffscreenBackend(32, 32));
  backends.push_back(CreateNullBackend(32, 32));
  for (auto& b : backends) {
    ASSERT_TRUE(b);
    SCOPED_TRACE(b->IsHeadless());
    ShapeDesc ring;
    ring.kind = ShapeKind::Ring;
    ShapeDesc panel;
    panel.kind = ShapeKind::RoundedRectangle;
    panel.pixels = 200;
    panel.heightPixels = 50;
    // Equal descriptions must return the same id, since callers may ask for a shape repeatedly; a
    // different description must not collide with it.
    TextureId a = b->MakeShape(ring), again = b->MakeShape(ring), p = b->MakeShape(panel);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, p);
    EXPECT_EQ(b->TextureSize(a), Vec2(128, 128));
    EXPECT_EQ(b->TextureSize(p), Vec2(200, 50));
    EXPECT_EQ(b->TextureSize(kNoTexture), Vec2());
    // An id that was never handed out is answered with a zero size, just like kNoTexture.
    EXPECT_EQ(b->TextureSize(12345), Vec2());
    b->ReleaseTexture(a);  // shapes stay cached
    EXPECT_EQ(b->TextureSize(a), Vec2(128, 128));
    PlatformEvent e;
    EXPECT_FALSE(b->PollEvent(e));
  }
}

TEST(RenderBackends, LoadImageReadsPngSizesAndWarnsWhenMissing) {
  // An image to load: a 48x20 frame from the offscreen backend.
  {
    // The inner scope destroys this backend before the others are created, so they can get the
    // picture from the PNG file alone.
    Frame f(48, 20);
    ASSERT_TRUE(f.Ok());
    f.Draw(kRed, [](RenderBackend&) {}, "image");
  }
  std::vector<std::unique_ptr<RenderBackend>> backends;
  backends.push_back(CreateOffscreenBackend(32, 32));
  backends.push_back(CreateNullBackend(32, 32));
  for (auto& b : backends) {
    ASSERT_TRUE(b);
    // Made anew for each backend, so the warning counts below start at zero each time and the
    // expected 1 belongs to this backend.
    LogQuiet quiet;
    TextureId id = b->LoadImage(TempPng("image"));
    ASSERT_NE(id, kNoTexture);
    EXPECT_EQ(b->LoadImage(TempPng("image")), id);
    EXPECT_EQ(b->TextureSize(id), Vec2(48, 20));
    EXPECT_EQ(CountLines(LogLevel::Warning, "Could not load image"), 0);
    EXPECT_EQ(b->LoadImage("/no/such/dir/missing.png"), kNoTexture);
    EXPECT_EQ(CountLines(LogLevel::Warning, "Could not load image /no/such/dir/missing.png"), 1);
  }
}

TEST(RenderBackends, SavePngFailuresAreErrors) {
  LogQuiet quiet;
  auto offscreen = CreateOffscreenBackend(8, 8);
  ASSERT_TRUE(offscreen);
  offscreen->BeginFrame(kBlack);
  offscreen->EndFrame();
  EXPECT_FALSE(offscreen->SavePNG("/no/such/dir/shot.png"));
  // The null backend refuses even a usable path. With the bad directory above, that makes the two
  // errors counted below.
  EXPECT_FALSE(CreateNullBackend(8, 8)->SavePNG(TempPng("null")));
  EXPECT_EQ(CountLines(LogLevel::Error, "Could not save screenshot"), 2);
}

TEST(RenderBackends, TextIsMeasuredAlikeAndReferenceCounted) {
  if (!FontPresent()) GTEST_SKIP() << "no " << kFont;
  auto offscreen = CreateOffscreenBackend(200, 50);
  auto null = CreateNullBackend(200, 50);
  ASSERT_TRUE(offscreen && null);
  for (RenderBackend* b : {offscreen.get(), null.get()}) {
    SCOPED_TRACE(b == null.get() ? "null" : "offscreen");
    TextureId t = b->MakeText(kFont, 24, "Level 12", {1, 1, 1, 1});
    ASSERT_NE(t, kNoTexture);
    Vec2 size = b->TextureSize(t);
    EXPECT_GT(size.x, 40);
    EXPECT_GT(size.y, 20);
    // The repeated request returns the same id and takes a second reference, which is why two
    // releases are needed before the size drops to zero.
    EXPECT_EQ(b->MakeText(kFont, 24, "Level 12", {1, 1, 1, 1}), t);
    b->ReleaseTexture(t);
    EXPECT_EQ(b->TextureSize(t), size);  // one reference left
    b->ReleaseTexture(t);
    EXPECT_EQ(b->TextureSize(t), Vec2());
    TextureId empty = b->MakeText(kFont, 24, "", {1, 1, 1, 1});
    EXPECT_EQ(b->TextureSize(empty).x, 0);
    EXPECT_GT(b->TextureSize(empty).y, 20);
  }
  // Equal sizes matter because layout checked on the null backend is then valid for real drawing
  // too.
  EXPECT_EQ(offscreen->TextureSize(offscreen->MakeText(kFont, 24, "Kaveli", {1, 0, 0, 1})),
            null->TextureSize(null->MakeText(kFont, 24, "Kaveli", {1, 0, 0, 1})));

  // Drawn text shows up in the frame.
  TextureId word = offscreen->MakeText(kFont, 32, "WWW", {1, 1, 1, 1});
  Vec2 size = offscreen->TextureSize(word);
  offscreen->BeginFrame(kBlack);
  offscreen->DrawQuad(word, {100, 25}, size, 0, {1, 1, 1, 1});
  offscreen->EndFrame();
  ASSERT_TRUE(offscreen->SavePNG(TempPng("text")));
  int lit = 0;
  // Scans row 25, the middle of the frame and of the word, where the strokes of the letters must
  // cross it.
  for (int x = 0; x < 200; ++x) {
    Color c;
    ASSERT_TRUE(ReadPNGPixel(TempPng("text"), x, 25, c));
    lit += Lit(c);
  }
  EXPECT_GT(lit, 5);
}

TEST(RenderBackends, MissingFontIsAWarning) {
  LogQuiet quiet;
  // The temporary list lives until the loop ends and its elements are const, so the backends can
  // be used here but not moved out.
  for (auto& b : {CreateOffscreenBackend(8, 8), CreateNullBackend(8, 8)}) {
    ASSERT_TRUE(b);
    EXPECT_EQ(b->MakeText("/no/such/font.ttf", 12, "hi", {1, 1, 1, 1}), kNoTexture);
    // Different text with the same font: the failed opening must be remembered per font, or this
    // call would log a second warning.
    EXPECT_EQ(b->MakeText("/no/such/font.ttf", 12, "again", {1, 1, 1, 1}), kNoTexture);
  }
  EXPECT_EQ(CountLines(LogLevel::Warning, "Could not open font /no/such/font.ttf"), 2);  // once per backend
}

// A rope hanging straight (as it drops at a level's start) is many pieces in one
// line: no row or column between two of them may be left out, whatever the
// fractions of their ends.
TEST(OffscreenBackend, StraightRopeLeavesNoGapBetweenItsPieces) {
  const Color rope{0.96f, 0.91f, 0.80f, 1};
  struct Case {
    bool vertical;
    float across, step;  // where the line runs, and its pieces' length in pixels
  };
  const Case cases[] = {{true, 60.5f, 7.42f}, {true, 60.3f, 7.5f}, {true, 61.f, 3.17f},
                        {false, 40.5f, 7.42f}, {false, 40.7f, 5.61f}};
  for (const Case& c : cases) {
    std::vector<Vec2> pts;
    // Points start at a fractional 10.3 and stop short of 150. A step of 7.42 gives 19 points, the
    // last at 143.86, so the joints fall on varying fractions of a pixel.
    for (int k = 0; 10.3f + c.step * k < 150; ++k) {
      float along = 10.3f + c.step * k;
      pts.push_back(c.vertical ? Vec2{c.across, along} : Vec2{along, c.across});
    }
    Frame f(160, 160);
    ASSERT_TRUE(f.Ok());
    f.Draw(kBlack, [&](RenderBackend& b) { DrawPolyline(b, pts, 10, rope); }, "straight");
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(ReadPNG(f.Path(), w, h, px));
    int gaps = 0;
    const Vec2 from = pts.front(), to = pts.back();
    // The 401 samples cover 90% of at most 139.7 pixels, so there are about three per pixel and no
    // row or column is stepped over.
    for (int t = 0; t <= 400; ++t) {
      // Along the middle of the line, away from its round ends.
      Vec2 at = from + (to - from) * (0.05f + 0.9f * t / 400.f);
      const std::uint8_t* p = &px[(static_cast<size_t>(at.y) * w + static_cast<int>(at.x)) * 4];
      // The rope's red is about 245 of 255, so anything under 230 shows background through, even
      // where a gap is only partly dark.
      gaps += p[0] < 230;
    }
    EXPECT_EQ(gaps, 0) << (c.vertical ? "vertical" : "horizontal") << " rope at " << c.across << ", pieces of "
                       << c.step;
  }
}

TEST(OffscreenBackend, SoftEdgedRopeHasNoSeamsAtAnySlope) {
  // Rope-like lines (many short segments, soft edges) from vertical to diagonal:
  // inside the solid part every pixel is the rope's colour, with no dark seam
  // where the triangles meet, and the edge steps through partial coverage.
  const int w = 400, h = 300;
  const Color rope{0.96f, 0.91f, 0.80f, 1};
  const Color board{0.09f, 0.10f, 0.16f, 1};
  const float width = 18, slopes[] = {0.f, 0.004f, 0.02f, 0.09f, 0.35f, 1.0f};
  std::vector<std::vector<Vec2>> lines;
  for (size_t i = 0; i < std::size(slopes); ++i) {
    std::vector<Vec2> pts;
    for (int k = 0; k <= 20; ++k) {
      float y = 20 + 260.f * k / 20;
      // A slight sag as the rope curve has, so the joints are not all straight.
      float sag = 3 * std::sin(3.14159f * k / 20);
      // The steepest line leans 52 pixels over its height and the lean grows from line to line, so
      // neighbours stay at least 60 apart and no pixel near one line is coloured by another.
      pts.push_back({30 + 60.f * i + slopes[i] * (y - 20) * 0.2f + sag, y});
    }
    lines.push_back(pts);
  }
  Frame f(w, h);
  ASSERT_TRUE(f.Ok());
  f.Draw(board,
         [&](RenderBackend& b) {
           for (const auto& pts : lines) DrawPolyline(b, pts, width, rope);
         },
         "seams");
  int iw = 0, ih = 0;
  std::vector<std::uint8_t> px;
  ASSERT_TRUE(ReadPNG(f.Path(), iw, ih, px));
  // The pixel index below uses w as the row length, so a different width would read the wrong
  // pixels.
  ASSERT_EQ(iw, w);
  int solid = 0, border = 0, partial = 0;
  for (const auto& pts : lines) {
    for (int y = 25; y < 275; ++y) {
      for (int x = 0; x < w; ++x) {
        // Distances are measured from the pixel's centre, hence the half; the pixel's corner would
        // shift the bands below.
        Vec2 c{x + 0.5f, y + 0.5f};
        float d = 1e9f;
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
          Vec2 ab = pts[k + 1] - pts[k], ap = c - pts[k];
          float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
          d = std::min(d, (c - (pts[k] + ab * t)).Length());
        }
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        // The software rasteriser places vertices to half a pixel, so the solid part
        // is taken a little inside the feather.
        if (d < width / 2 - 1.8f) {
          ++solid;
          ASSERT_NEAR(p[0] / 255.f, rope.r, 0.01f) << x << "," << y;
          ASSERT_NEAR(p[2] / 255.f, rope.b, 0.01f) << x << "," << y;
        } else if (d > width / 2 - 0.25f && d < width / 2 + 0.25f) {
          ++border;
          // At the nominal border the alpha is about one half. Blue runs from 0.16 on the board to
          // 0.80 on the rope, so values between 0.26 and 0.70 count as blended and a hard edge
          // would give none.
          partial += p[2] / 255.f > board.b + 0.1f && p[2] / 255.f < rope.b - 0.1f;
        }
      }
    }
  }
  // Guards against passing with nothing checked: the tested band is about 14 pixels wide, so 6
  // lines of 250 rows easily exceed 10 per row.
  EXPECT_GT(solid, 6 * 250 * 10);
  EXPECT_GT(partial, border / 2) << "the border pixels blend the rope into the board";
}
