#include "engine/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxSide = 4096;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.f)); }

// Signed distance (pixels, negative inside) from a pixel centre to the shape's edge.
float SignedDistance(const ShapeDesc& d, float w, float h, float px, float py) {
  float cx = px - w * 0.5f, cy = py - h * 0.5f;
  switch (d.kind) {
    case ShapeKind::Disc: {
      float r = w * 0.5f;
      return std::sqrt(cx * cx + cy * cy) - r;
    }
    case ShapeKind::Ring: {
      float r = w * 0.5f;
      float inner = r * (1.f - Clamp01(d.ringThickness));
      float dist = std::sqrt(cx * cx + cy * cy);
      return std::max(dist - r, inner - dist);
    }
    case ShapeKind::RoundedRectangle: {
      float shorter = std::min(w, h);
      float r = std::clamp(d.cornerRadius, 0.f, 0.5f) * shorter;
      float qx = std::fabs(cx) - (w * 0.5f - r), qy = std::fabs(cy) - (h * 0.5f - r);
      float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
      return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    }
    default:
      return -1.f;  // rectangles cover every pixel
  }
}

}  // namespace

void ShapeSize(const ShapeDesc& desc, int& width, int& height) {
  width = std::clamp(desc.pixels, 1, kMaxSide);
  bool square = desc.kind == ShapeKind::Disc || desc.kind == ShapeKind::Ring || desc.heightPixels <= 0;
  height = square ? width : std::clamp(desc.heightPixels, 1, kMaxSide);
}

std::vector<std::uint8_t> RasterizeShape(const ShapeDesc& desc, int& width, int& height) {
  ShapeSize(desc, width, height);
  std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 4);
  bool vertical = desc.kind == ShapeKind::VerticalGradient;
  if (vertical || desc.kind == ShapeKind::HorizontalGradient) {
    // One colour per row (vertical) or column (horizontal), copied along it:
    // screen-sized gradients are made this way too.
    int n = vertical ? height : width;
    std::vector<std::uint8_t> line(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i) {
      Color c = Lerp(desc.from, desc.to, n > 1 ? static_cast<float>(i) / (n - 1) : 0.f);
      std::uint8_t* p = &line[static_cast<size_t>(i) * 4];
      p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        std::memcpy(&px[(static_cast<size_t>(y) * width + x) * 4], &line[static_cast<size_t>(vertical ? y : x) * 4], 4);
    return px;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      // Coverage from the distance at the pixel centre gives a one-pixel soft edge.
      float sd = SignedDistance(desc, static_cast<float>(width), static_cast<float>(height), x + 0.5f, y + 0.5f);
      p[0] = p[1] = p[2] = 255;
      p[3] = ToByte(0.5f - sd);
    }
  }
  return px;
}

ShapeKey MakeShapeKey(const ShapeDesc& desc) {
  int w = 0, h = 0;
  ShapeSize(desc, w, h);
  // a: kind (3 bits), width - 1 and height - 1 (12 bits each), the kind's one
  // setting in ten-thousandths (14 bits); b: a gradient's two colours as bytes.
  std::uint64_t param = 0;
  if (desc.kind == ShapeKind::Ring) param = static_cast<std::uint64_t>(std::lround(Clamp01(desc.ringThickness) * 10000));
  if (desc.kind == ShapeKind::RoundedRectangle)
    param = static_cast<std::uint64_t>(std::lround(std::clamp(desc.cornerRadius, 0.f, 0.5f) * 10000));
  ShapeKey k;
  k.a = static_cast<std::uint64_t>(desc.kind) | static_cast<std::uint64_t>(w - 1) << 3 |
        static_cast<std::uint64_t>(h - 1) << 15 | param << 27;
  if (desc.kind == ShapeKind::VerticalGradient || desc.kind == ShapeKind::HorizontalGradient) {
    const Color& f = desc.from;
    const Color& t = desc.to;
    const float c[8] = {f.r, f.g, f.b, f.a, t.r, t.g, t.b, t.a};
    for (float v : c) k.b = k.b << 8 | ToByte(v);
  }
  return k;
}

bool ImageIsRound(const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width < 2 || width != height) return false;
  // The mean of each channel (colour weighted by alpha) in rings a quarter of a
  // pixel wide, then how far the pixels stray from their ring's mean. An
  // anti-aliased round edge strays a little where it crosses a pixel at a
  // slant; stripes, dashes and corners stray by half the range or more.
  constexpr int kBinsPerPixel = 4;
  constexpr float kMostStray = 72;
  constexpr float kMeanStray = 4;
  constexpr std::uint8_t kCornerAlpha = 8;
  const float c = width * 0.5f;
  const int bins = static_cast<int>(c * 1.5f * kBinsPerPixel) + 2;
  std::vector<float> sum(static_cast<size_t>(bins) * 4, 0.f);
  std::vector<int> count(static_cast<size_t>(bins), 0);
  std::vector<int> binOf(static_cast<size_t>(width) * height);
  auto channels = [&](size_t i, float out[4]) {
    const std::uint8_t* p = rgba + i * 4;
    out[3] = p[3];
    for (int k = 0; k < 3; ++k) out[k] = p[k] * (p[3] / 255.f);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
      // Corners would swing out of the square: anything there is not round.
      if (r > c + 0.75f && rgba[i * 4 + 3] > kCornerAlpha) return false;
      int b = std::min(bins - 1, static_cast<int>(r * kBinsPerPixel));
      binOf[i] = b;
      float v[4];
      channels(i, v);
      for (int k = 0; k < 4; ++k) sum[static_cast<size_t>(b) * 4 + k] += v[k];
      ++count[static_cast<size_t>(b)];
    }
  double stray = 0;
  int seen = 0;
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    float v[4];
    channels(i, v);
    size_t b = static_cast<size_t>(binOf[i]);
    float most = 0;
    for (int k = 0; k < 4; ++k) most = std::max(most, std::fabs(v[k] - sum[b * 4 + k] / count[b]));
    if (most > kMostStray) return false;
    if (v[3] > 0 || sum[b * 4 + 3] > 0) {
      stray += most;
      ++seen;
    }
  }
  return seen == 0 || stray / seen <= kMeanStray;
}

}  // namespace engine
