// Pixels of the procedural shape textures, computed without any backend so the
// SDL and null backends agree on sizes and tests can check the edges directly.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

/// Texture size in pixels for a description (1..4096 on each side).
void ShapeSize(const ShapeDesc& desc, int& width, int& height);

/// RGBA8 pixels, rows top to bottom. Shapes are white with the covered fraction
/// of each pixel as alpha (anti-aliased edges); gradients are opaque colours.
std::vector<std::uint8_t> RasterizeShape(const ShapeDesc& desc, int& width, int& height);

/// Names a shape's pixels as two numbers: equal for descriptions that give the
/// same pixels (fields a kind ignores do not count), so caches look shapes up
/// without formatting any text.
struct ShapeKey {
  std::uint64_t a = 0, b = 0;
  bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
  size_t operator()(const ShapeKey& k) const { return static_cast<size_t>(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};
ShapeKey MakeShapeKey(const ShapeDesc& desc);

/// True when a square RGBA8 image looks the same at any turn about its centre
/// (a dot, a plain ring): each pixel keeps close to the image's mean at its
/// distance from the centre. Such an image can be drawn unturned.
bool ImageIsRound(const std::uint8_t* rgba, int width, int height);

}  // namespace engine
