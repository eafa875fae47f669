// Drawn things: sprites (procedural shapes or image files) and polylines. Both
// sort by sorting layer, then order, then depth.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/RenderBackend.h"

namespace engine {

/// What a sprite shows: a procedural shape or a PNG file, and its size in world units at scale 1.
struct Sprite {
  enum class Kind { None, Shape, Image };
  Kind kind = Kind::None;
  ShapeDesc shape{};
  std::string imagePath;
  Vec2 size{1, 1};
  static Sprite Shape(ShapeDesc d, Vec2 size = {1, 1}) {
    Sprite s;
    s.kind = Kind::Shape;
    s.shape = d;
    s.size = size;
    return s;
  }
  static Sprite Image(std::string path, Vec2 size = {1, 1}) {
    Sprite s;
    s.kind = Kind::Image;
    s.imagePath = std::move(path);
    s.size = size;
    return s;
  }
  bool Valid() const { return kind != Kind::None; }
};

/// Sorting layers, back to front. Unknown names sort as "Default".
void SetSortingLayers(const std::vector<std::string>& names);
int SortingLayerIndex(const std::string& name);

class Renderer : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};

class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
};

/// One key of an alpha gradient along a polyline: alpha at time 0 (start) .. 1 (end).
struct AlphaKey {
  float alpha = 1;
  float time = 0;
  bool operator==(const AlphaKey& o) const { return alpha == o.alpha && time == o.time; }
};

/// The alpha of a gradient at time t: linear between the keys, the nearest key's
/// alpha before the first and after the last; 1 with no keys.
float EvaluateAlpha(const std::vector<AlphaKey>& keys, float t);

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  /// Alpha along the line's length, multiplied into color; empty keeps color's alpha throughout.
  std::vector<AlphaKey> alphaKeys;
  float widthMultiplier = 1;
  int numCornerVertices = 0;
  int numCapVertices = 0;
  /// The last position joins the first: a closed line with no ends.
  bool loop = false;
  /// Soft edges about one pixel wide (anti-aliasing); off draws hard edges.
  bool antialiased = true;
  void SetPositions(const std::vector<Vec3>& p) { positions = p; }
  int PositionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace engine
