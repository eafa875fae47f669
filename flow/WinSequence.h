// The win sequence between the rope closing and the next level: win feedback,
// statistics, a slow zoom-out, and the player's tap that finishes the level.
#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/FlowRun.h"

namespace engine {
class SceneObject;
}
class Pointer;

/// What a win earned: the win screen shows it, the state file reports it.
struct WinStars {
  /// The won rope, as the meter measures it (RopeLengthCalculator::WonLength).
  float ropeLength = 0;
  /// The level's par; not above 0 when it has none.
  float par = -1;
  /// 1 to 3 (Stars::ForRope); 0 without a rating (no par).
  int stars = 0;
  /// The level's stored best after this win (Level_Stars_<n>); this win's own
  /// stars where no best is kept (a level by itself, a play-test).
  int best = 0;
};

/// In scene 0.
class WinSequence : public engine::Component {
 public:
  static inline engine::KeptRef<&FlowRun::winSequence> Instance;

  /// The zoom-out at a win: 20 % wider over 1.5 s.
  static constexpr float kZoomOutSeconds = 1.5f;
  static constexpr float kZoomOutFactor = 1.2f;
  /// A tap stops the zoom-out this long after it.
  static constexpr float kZoomStopDelay = 0.2f;

  /// Called by the pointer once the level is won and its win callbacks ran.
  static void GameWin();
  /// The stars of the level being played, once it is won and until the next
  /// level (or a restart) replaces its pointer; null otherwise.
  static const WinStars* LastWin();
  /// The stars a win of the pointer's board earns now (its scene's par).
  static WinStars Rate(const Pointer& pointer);
  /// Leaves the game canvas and loads the next scene in single mode.
  static void NextLevel();
  // Win canvas animation events.
  static void SceneFadeInAlmostComplete();
  static void SceneFadeInComplete();

  /// 3x^2 - 2x^3: from (0, 0) to (1, 1) with zero slope at both ends.
  static float EaseInOut(float x) { return x * x * (3 - 2 * x); }

  /// Runs start (if any) at once, waits delayTime, runs finish (if any).
  engine::Routine SmartFunction(float delayTime, std::function<void()> startFunction,
                                std::function<void()> finishFunction);
  /// Eases the main camera's half-height to sizeChange times its size over duration.
  engine::Routine SmoothCameraSize(float duration, float sizeChange);

  /// The zoom-out started by the last win (kept after it ends).
  engine::RoutineHandle ZoomOutOperation() const { return _zoomOutOperation; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void StopZoomOut();
  engine::Ref<engine::SceneObject> _winCanvas;
  engine::RoutineHandle _zoomOutOperation;
};
