// Triangles of a thick polyline with rounded corners and caps. Pure code: works
// in whatever space the points are in (world units or pixels).
#pragma once
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

/// Builds the triangles of `points` drawn `width` wide into `verts` and `indices`
/// (both cleared first; their capacity is kept so per-frame calls do not allocate).
///
/// - Each bend gets `cornerVertices` extra vertices on its outer side (0 = bevel);
///   the inner side meets at one shared vertex, so nothing is drawn twice.
/// - Each end gets a half disc of `capVertices` vertices (0 = square-cut end).
/// - NaN or infinite points and repeats of the previous point are skipped. A single
///   remaining point gives a disc of 2 * capVertices + 2 vertices (none if that is
///   fewer than 3); no points, or a width that is not positive, give nothing.
/// - uv.x runs 0..1 along the length, uv.y is 0 on the left edge and 1 on the right.
///
/// Counts for n >= 2 kept points: vertices = 4 + 2 * caps + per bend (cornerVertices + 3)
/// or 2 for a straight joint; triangles = 2 * caps + 2 per segment + (cornerVertices + 1) per bend.
void BuildPolylineMesh(const std::vector<Vec2>& points, float width, int cornerVertices, int capVertices, Color color,
                       std::vector<Vertex2D>& verts, std::vector<int>& indices);

}  // namespace engine
