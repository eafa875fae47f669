#include "engine/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
  bool gradient = vertical || desc.kind == ShapeKind::HorizontalGradient;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      if (gradient) {
        int i = vertical ? y : x, n = vertical ? height : width;
        Color c = Lerp(desc.from, desc.to, n > 1 ? static_cast<float>(i) / (n - 1) : 0.f);
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
      } else {
        // Coverage from the distance at the pixel centre gives a one-pixel soft edge.
        float sd = SignedDistance(desc, static_cast<float>(width), static_cast<float>(height), x + 0.5f, y + 0.5f);
        p[0] = p[1] = p[2] = 255;
        p[3] = ToByte(0.5f - sd);
      }
    }
  }
  return px;
}

std::string ShapeKey(const ShapeDesc& desc) {
  int w = 0, h = 0;
  ShapeSize(desc, w, h);
  char buf[160];
  switch (desc.kind) {
    case ShapeKind::Ring:
      std::snprintf(buf, sizeof buf, "ring %d %.4f", w, Clamp01(desc.ringThickness));
      break;
    case ShapeKind::RoundedRectangle:
      std::snprintf(buf, sizeof buf, "rounded %dx%d %.4f", w, h, std::clamp(desc.cornerRadius, 0.f, 0.5f));
      break;
    case ShapeKind::VerticalGradient:
    case ShapeKind::HorizontalGradient: {
      const Color &a = desc.from, &b = desc.to;
      std::snprintf(buf, sizeof buf, "%s %dx%d %d %d %d %d %d %d %d %d",
                    desc.kind == ShapeKind::VerticalGradient ? "vgrad" : "hgrad", w, h, ToByte(a.r), ToByte(a.g),
                    ToByte(a.b), ToByte(a.a), ToByte(b.r), ToByte(b.g), ToByte(b.b), ToByte(b.a));
      break;
    }
    case ShapeKind::Rectangle:
      std::snprintf(buf, sizeof buf, "rect %dx%d", w, h);
      break;
    default:
      std::snprintf(buf, sizeof buf, "disc %d", w);
  }
  return buf;
}

}  // namespace engine
