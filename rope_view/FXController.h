// Rope-cut feedback: a spray of fibres where the drag crosses the rope, and a
// short piece of rope that breaks off, is flung away and falls.
#pragma once
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "rope_view/ViewRun.h"

namespace engine {
class ParticleSystem;
}

/// One controller at a time: a second one removes itself.
class FXController : public engine::Component {
 public:
  /// Seconds a cut piece flies before it is destroyed.
  static constexpr float kCutPieceSeconds = 1.5f;
  /// Force per axis of the one push, times the movement clamped to [1, 2].
  static constexpr float kPushForce = 400;

  static inline engine::KeptRef<&ViewRun::fxController> Instance;

  /// Shows the spray at the point (started once, then only moved).
  static void Intersect(engine::Vec2 pointerPointPos);
  /// Stops the spray; sparks already out finish their flight.
  static void Disintersect();
  /// A falling piece of rope between two points, pushed once against the grab movement.
  static void CreateRopeCut(engine::Vec2 pointerPointPos, engine::Vec2 currentRopePos, engine::Vec2 pointerDelta);
  /// The push given to a cut piece. pointerDelta is the last grab movement taken
  /// backwards (previous rope end minus the touch point), so on each axis the push
  /// has its sign, against the drag, with its size clamped to [1, 2] times
  /// kPushForce; none on an axis the drag does not move along.
  static engine::Vec2 CutPush(engine::Vec2 pointerDelta);

  /// The spray's emitter (null without a controller).
  static engine::ParticleSystem* Particles();
  static bool Intersecting() { return Instance && Instance->_intersecting; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Template _ropeTemplate;
  engine::Template _particleTemplate;
  engine::Ref<engine::ParticleSystem> _particle;
  bool _intersecting = false;
  bool _registered = false;
};
