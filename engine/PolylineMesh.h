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

/// How a polyline is stroked beyond its width.
struct PolylineStyle {
  /// Extra vertices on the outer side of each bend (see above).
  int cornerVertices = 0;
  /// Vertices of each round end (see above).
  int capVertices = 0;
  /// Width of a soft edge on both sides, fading from the colour to transparent
  /// (anti-aliasing: about one pixel when the points are in pixels). The soft
  /// edge straddles the nominal border, so the line looks `width` wide. 0 = hard edge.
  float feather = 0;
  /// Above 0: bends whose corner a sharp join would overshoot by at most this much
  /// are joined sharply on both sides (no round vertices), and round bends and
  /// caps use only as many vertices as keep their arcs this close (at most the
  /// counts above). Dense curves then cost two vertices per point. 0 = fixed counts.
  float tolerance = 0;
  /// The last point joins the first with a bend instead of two ends; no caps.
  bool loop = false;
};

/// The same with a style; BuildPolylineMesh above is the style with only the two counts.
/// With a feather the soft edge adds a ring of transparent vertices round the
/// outline and two triangles per outline edge.
void BuildPolylineMesh(const std::vector<Vec2>& points, float width, const PolylineStyle& style, Color color,
                       std::vector<Vertex2D>& verts, std::vector<int>& indices);

}  // namespace engine
