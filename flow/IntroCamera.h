// Makes the main camera glide toward a target: each frame it covers the frame
// time's fraction of the remaining way. When level 1 is won the target moves
// up 1.5 units, so the view drifts up toward the title until the next level
// is swapped in (the swap resets the target to the new level's camera).
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Pointer;

/// On the main camera of scene 0.
class IntroCamera : public engine::Component {
 public:
  /// How far a win of level 1 lifts the target.
  static constexpr float kWinLift = 1.5f;

  /// Where the camera glides to.
  engine::Vec3 Target;

  /// Registers the win callback on the running pointer once per pointer.
  void Init();

  void OnStart() override;
  void OnUpdate() override;

 private:
  bool _initialized = false;
  engine::Ref<Pointer> _registeredOn;
};
