/*
 * Checks the shape rasterizer pixel by pixel, together with the sizes and texture keys derived
 * from a shape description and the check that tells round pictures from others. Small helpers turn
 * a description into an RGBA image with its size, and the tests then probe single pixels, scan
 * rows or compare keys. The descriptions start from a kind and a pixel size, and each test changes
 * the fields it needs. The roundness cases also read PNG sprites from the source tree, so they
 * depend on that art as well as on the code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ShapeRaster.h"

using engine::Color;
using engine::RasterizeShape;
using engine::ShapeDesc;
using engine::MakeShapeKey;
using engine::ShapeKind;

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  // Four bytes per pixel, row after row without padding: in an image 64 wide, (2, 1) starts at
  // byte (1 * 64 + 2) * 4 = 264. Nothing checks the range, so callers must keep x and y inside w
  // and h.
  const std::uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  int Alpha(int x, int y) const { return At(x, y)[3]; }
};

// RasterizeShape sets w and h through its parameters while it returns the bytes, so the tests see
// the size really used and not the one asked for.
Image Raster(ShapeDesc d) {
  Image img;
  img.px = RasterizeShape(d, img.w, img.h);
  return img;
}

// Leaves heightPixels at its default, which gives a square: the plain rectangle below is probed at
// (63, 63). Tests that need another height set it themselves.
ShapeDesc Desc(ShapeKind kind, int pixels = 64) {
  ShapeDesc d;
  d.kind = kind;
  d.pixels = pixels;
  return d;
}

}  // namespace

TEST(ShapeRaster, ShapesAreWhiteWithCoverageAlpha) {
  struct Probe {
    int x, y, alpha;
  };
  struct Case {
    const char* name;
    ShapeDesc desc;
    std::vector<Probe> probes;
  };
  ShapeDesc ring = Desc(ShapeKind::Ring);
  ring.ringThickness = 0.25f;  // band from radius 24 to 32
  ShapeDesc rounded = Desc(ShapeKind::RoundedRectangle);
  rounded.heightPixels = 32;
  rounded.cornerRadius = 0.25f;  // 8 px corners
  // Each probe is x, y and the expected alpha. In the ring, the centre of pixel (32, 4) is about
  // 27.5 px from the middle and so in the band, while (32, 16) at about 15.5 px is in the hole.
  // The points avoid partly covered edge pixels, so exact values can be expected.
  const std::vector<Case> cases = {
      {"disc", Desc(ShapeKind::Disc), {{32, 32, 255}, {0, 0, 0}, {63, 63, 0}, {32, 1, 255}, {5, 32, 255}}},
      {"ring", ring, {{32, 32, 0}, {32, 16, 0}, {32, 4, 255}, {60, 32, 255}, {0, 0, 0}}},
      {"rounded", rounded, {{0, 0, 0}, {63, 31, 0}, {32, 0, 255}, {0, 16, 255}, {32, 16, 255}}},
      {"rectangle", Desc(ShapeKind::Rectangle), {{0, 0, 255}, {63, 63, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img = Raster(c.desc);
    for (const Probe& p : c.probes) EXPECT_EQ(img.Alpha(p.x, p.y), p.alpha) << p.x << "," << p.y;
    // One step per pixel. ASSERT ends the test at the first wrong colour, where EXPECT could
    // report thousands of them.
    for (size_t i = 0; i < img.px.size(); i += 4) {
      ASSERT_EQ(img.px[i], 255);  // white even where transparent: no dark fringe when filtered
      ASSERT_EQ(img.px[i + 1], 255);
      ASSERT_EQ(img.px[i + 2], 255);
    }
  }
}

TEST(ShapeRaster, DiscEdgeIsAntiAliased) {
  Image img = Raster(Desc(ShapeKind::Disc, 128));
  int partial = 0;
  for (int y = 0; y < img.h; ++y) {
    int prev = 0;
    // Only the left half is scanned, because alpha falls again on the right. The comparison starts
    // from 0 on each row.
    for (int x = 0; x < img.w / 2; ++x) {
      int a = img.Alpha(x, y);
      // The condition adds 1 or 0, so this counts pixels that are neither empty nor full.
      partial += a > 0 && a < 255;
      EXPECT_GE(a, prev);  // rises monotonically towards the centre
      prev = a;
    }
  }
  EXPECT_GT(partial, 128);  // at least one soft pixel on every row that crosses the edge
}

TEST(ShapeRaster, GradientsRunFromFromToTo) {
  ShapeDesc v = Desc(ShapeKind::VerticalGradient, 4);
  v.heightPixels = 16;
  v.from = {1, 0, 0, 1};
  v.to = {0, 0, 1, 0.5f};
  Image img = Raster(v);
  ASSERT_EQ(img.w, 4);
  ASSERT_EQ(img.h, 16);
  const std::uint8_t* top = img.At(2, 0);
  const std::uint8_t* bottom = img.At(2, 15);
  // The first and last rows must hold the end colours exactly. A blend sampled at pixel centres
  // would already be 1/32 of the way along in row 0 and give a red of about 247.
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[2], 0);
  EXPECT_EQ(top[3], 255);
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[2], 255);
  // 0.5 * 255 is 127.5, so the channel has to be rounded; cutting off the fraction would give 127.
  EXPECT_EQ(bottom[3], 128);

  // The same 4 by 16 size turned sideways: now 4 columns carry the whole blend, and the row probed
  // makes no difference.
  ShapeDesc hz = v;
  hz.kind = ShapeKind::HorizontalGradient;
  Image himg = Raster(hz);
  EXPECT_EQ(himg.At(0, 5)[0], 255);
  EXPECT_EQ(himg.At(3, 5)[2], 255);
}

TEST(ShapeRaster, SizesAndKeys) {
  int w = 0, h = 0;
  ShapeDesc disc = Desc(ShapeKind::Disc, 100);
  disc.heightPixels = 40;  // discs stay square
  engine::ShapeSize(disc, w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);
  // A size of 0 is raised to 1, so a shape has at least one pixel.
  ShapeDesc tiny = Desc(ShapeKind::Rectangle, 0);
  engine::ShapeSize(tiny, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);

  // Fields a kind ignores do not make a new texture; fields it uses do.
  ShapeDesc a = Desc(ShapeKind::Disc), b = a;
  b.ringThickness = 0.5f;
  b.from = {0, 1, 0, 1};
  EXPECT_EQ(MakeShapeKey(a), MakeShapeKey(b));
  ShapeDesc r1 = Desc(ShapeKind::Ring), r2 = r1;
  r2.ringThickness = 0.3f;
  EXPECT_NE(MakeShapeKey(r1), MakeShapeKey(r2));
  EXPECT_NE(MakeShapeKey(a), MakeShapeKey(r1));

  // Every field a kind uses tells keys apart, up to the largest sizes.
  auto with = [](ShapeKind kind, int w, int h) {
    ShapeDesc d = Desc(kind, w);
    d.heightPixels = h;
    return d;
  };
  ShapeDesc rounded = with(ShapeKind::RoundedRectangle, 200, 50), rounder = rounded;
  rounder.cornerRadius = 0.3f;
  ShapeDesc grad = with(ShapeKind::VerticalGradient, 8, 4096), darker = grad, across = grad;
  darker.to = {0, 0, 0.01f, 1};
  across.kind = ShapeKind::HorizontalGradient;
  // Pairs that a careless key would merge: 4096 against 4095 fails if large sizes are cut short,
  // 20 by 10 against 10 by 20 fails if the sides are mixed without order, and 64 against 65 fails
  // if sizes are rounded.
  const std::pair<ShapeDesc, ShapeDesc> differ[] = {
      {with(ShapeKind::Rectangle, 4096, 4096), with(ShapeKind::Rectangle, 4095, 4096)},
      {with(ShapeKind::Rectangle, 20, 10), with(ShapeKind::Rectangle, 10, 20)},
      {rounded, rounder},
      {grad, darker},
      {grad, across},
      {Desc(ShapeKind::Disc, 64), Desc(ShapeKind::Disc, 65)},
  };
  for (const auto& [x, y] : differ) EXPECT_NE(MakeShapeKey(x), MakeShapeKey(y)) << static_cast<int>(x.kind);
}

// Whether a picture may be drawn unturned: only what looks the same at every turn.
TEST(ShapeRaster, RoundImagesAreToldFromOthers) {
  struct Case {
    const char* name;
    Image img;
    bool round;
  };
  // ASSERT cannot be used in a lambda that returns a value, so a failed read is reported with its
  // path and the test goes on with whatever the image holds.
  auto file = [](const char* sprite) {
    Image img;
    std::string path = std::string(KAVELI_SOURCE_DIR) + "/assets/sprites/" + sprite;
    EXPECT_TRUE(engine::ReadPNG(path, img.w, img.h, img.px)) << path;
    return img;
  };
  ShapeDesc ring = Desc(ShapeKind::Ring, 96);
  ring.ringThickness = 0.3f;
  ShapeDesc rounded = Desc(ShapeKind::RoundedRectangle, 64);
  rounded.cornerRadius = 0.3f;
  Image offCentre = Raster(Desc(ShapeKind::Disc, 64));
  // The same dot moved 6 pixels right: it would swing round the centre when turned.
  Image moved = offCentre;
  // Each pixel comes from 6 columns further left. The first 6 columns have no source and become 0
  // in all four channels, and the disc's last 6 columns are dropped.
  for (int y = 0; y < moved.h; ++y)
    for (int x = 0; x < moved.w; ++x)
      for (int k = 0; k < 4; ++k)
        moved.px[(static_cast<size_t>(y) * moved.w + x) * 4 + k] = x >= 6 ? offCentre.At(x - 6, y)[k] : 0;
  Image wide = Raster(Desc(ShapeKind::Disc, 64));
  // Relabels the same pixels: 64 * 64 and 128 * 32 are both 4096, so reads by the new size stay
  // inside the buffer.
  wide.w = 128;
  wide.h = 32;
  // The 13 px disc has its middle on a pixel centre, the 64 px one between pixels. A square looks
  // the same after each quarter turn, so expecting false for it rules out a check that tries only
  // those turns.
  const Case cases[] = {
      {"disc", Raster(Desc(ShapeKind::Disc, 64)), true},
      {"small disc", Raster(Desc(ShapeKind::Disc, 13)), true},
      {"ring", Raster(ring), true},
      {"square", Raster(Desc(ShapeKind::Rectangle, 64)), false},
      {"rounded square", Raster(rounded), false},
      {"moved dot", moved, false},
      {"not square", wide, false},
      {"wrapped mark", file("peg_wrapped.png"), true},
      {"start mark", file("peg_start.png"), true},
      {"hatch", file("peg_hatch.png"), false},
      {"dashed ring", file("peg_sibling.png"), false},
      {"hand", file("hand.png"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::ImageIsRound(c.img.px.data(), c.img.w, c.img.h), c.round) << c.name;
}
