// How a peg looks: its colour from the palette (the usual one or the
// colour-blind-safe one, as the settings say) and marks that tell the kinds of
// pegs apart by shape, so the board reads in greyscale too: a ring inside the
// first peg, stripes on a solid peg, a dashed ring round a peg with siblings,
// and a dot on every peg the rope is wrapped round.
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
  engine::Color startMark, wrappedMark, hatch, siblingMark;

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
  bool first = false, solid = false;

 private:
  engine::Ref<Geometry::Circle> circle_;
  int listener_ = -1;
};
