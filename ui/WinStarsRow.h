// The stars of a win: once the rope closes, a row of three star slots fades in
// above "Tap to continue" and the stars the rope earned (flow/WinSequence,
// levels/Stars.h) pop into them one after another, each with a rising pluck.
// A level with no par shows no row. With reduced motion the stars fade in
// where they stand, with no pop. On a canvas of its own in the interface scene.
#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class WinStarsRow : public engine::Component {
 public:
  /// Seconds from the win: the slots start to fade in, the first star pops,
  /// the gap to the next star, and how long one pop takes.
  static constexpr float kSlotsDelay = 0.3f, kSlotsFadeSeconds = 0.3f;
  static constexpr float kFirstStar = 0.45f, kStarStep = 0.25f, kPopSeconds = 0.3f;
  /// A pop grows from this share of the star's size, overshoots once to the
  /// peak and settles at its size.
  static constexpr float kPopFrom = 0.3f, kPopPeak = 1.15f;
  /// As a star pops, an aura ring spreads from behind it and fades, as a
  /// wrapped peg's does: its seconds, and its size from start to end.
  static constexpr float kAuraSeconds = 0.5f, kAuraFrom = 0.8f, kAuraTo = 1.9f;

  /// How star `index` (0-based) is drawn `t` seconds after the win.
  struct Look {
    float scale = 1;
    float alpha = 0;
  };
  static Look StarAt(int index, float t, bool reducedMotion);
  /// The aura ring behind star `index`: its scale (of the star's size) and alpha;
  /// none with reduced motion.
  static Look AuraAt(int index, float t, bool reducedMotion);
  /// The empty slots' (and the row's backing) alpha, 0 to 1.
  static float SlotsAlphaAt(float t);

  /// The canvas, its row and the three slots with their stars, hidden.
  static WinStarsRow* Build(engine::Engine& e, engine::Scene& scene, int order);

  /// The row ("WinStars") of the empty slots "WinStarSlot1".."3"; in each its
  /// star, "WinStar1".."3" over its shadow "WinStarShadow1".. and its aura ring
  /// "WinStarAura1"..; shown once it has popped in (Stars holds the object that
  /// scales the star and its shadow).
  engine::Ref<engine::SceneObject> Row;
  std::array<engine::Ref<engine::SceneObject>, 3> Slots, Stars;

  void OnUpdate() override;

 private:
  void Hide();
  float _sinceWin = 0;
  /// Stars whose pluck has played this win.
  int _sounded = 0;
};
