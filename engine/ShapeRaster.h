// Pixels of the procedural shape textures, computed without any backend so the
// SDL and null backends agree on sizes and tests can check the edges directly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

/// Texture size in pixels for a description (1..4096 on each side).
void ShapeSize(const ShapeDesc& desc, int& width, int& height);

/// RGBA8 pixels, rows top to bottom. Shapes are white with the covered fraction
/// of each pixel as alpha (anti-aliased edges); gradients are opaque colours.
std::vector<std::uint8_t> RasterizeShape(const ShapeDesc& desc, int& width, int& height);

/// Equal for descriptions that give the same pixels (fields a kind ignores do not count).
std::string ShapeKey(const ShapeDesc& desc);

}  // namespace engine
