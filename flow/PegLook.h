// How a peg looks: its colour from the palette (the usual one or the
// colour-blind-safe one, as the settings say) and marks that tell the kinds of
// pegs apart by shape, so the board reads in greyscale too: a ring inside the
// first peg, stripes on a solid peg, a dashed ring inside a peg with siblings,
// and a dot and a deeper rim on every peg the rope is wrapped round. Every mark
// sits inside the disc in a deeper shade of the peg's own colour: the only cream
// line on the board is the rope, so it always shows which side of a peg it passes.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace engine
namespace Geometry {
class Circle;
}

/// The colours of the board's pegs and their marks.
struct PegPalette {
  engine::Color first, free, solid;
  /// Stripes of a solid peg: a translucent dark over its face.
  engine::Color hatch;

  /// The face's colour darkened by `depth` (0 leaves it, 1 is black), opaque.
  static engine::Color Shade(engine::Color face, float depth);
  /// How much darker than the face each mark is.
  static constexpr float kStartDepth = 0.38f, kWrappedDepth = 0.42f, kSiblingDepth = 0.32f, kRimDepth = 0.24f;

  /// The palette the settings choose now.
  static const PegPalette& Current();
  static const PegPalette& Usual();
  static const PegPalette& ColourSafe();
};

class PegLook : public engine::Component {
 public:
  /// Adds the marks under a peg object whose own sprite is `body`; the peg's
  /// Circle is looked up at start, when the level has set its flags.
  static PegLook* Dress(engine::Engine& e, engine::Scene& scene, engine::SceneObject* peg, engine::SpriteRenderer* body,
                        bool first, bool solid, bool hasSiblings);

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  /// Colours from the palette in use.
  void Paint();

  engine::SpriteRenderer* body = nullptr;
  engine::SpriteRenderer* start = nullptr;
  engine::SpriteRenderer* hatch = nullptr;
  engine::SpriteRenderer* sibling = nullptr;
  engine::SceneObject* wrapped = nullptr;
  /// The circle's highlight overlay (its last sprite): the rim band of a wrapped peg.
  /// The highlight fades its alpha; the look keeps its colour.
  engine::SpriteRenderer* rim = nullptr;
  bool first = false, solid = false;

  /// The colour of the peg's face now.
  engine::Color Face() const;

 private:
  engine::Ref<Geometry::Circle> circle_;
  int listener_ = -1;
};
