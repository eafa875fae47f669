// The win sequence between the rope closing and the next level: win feedback,
// statistics, a slow zoom-out, and the player's tap that finishes the level.
#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

/// In scene 0.
class WinSequence : public engine::Component {
 public:
  static inline engine::Ref<WinSequence> Instance;

  /// The zoom-out at a win: 20 % wider over 1.5 s.
  static constexpr float kZoomOutSeconds = 1.5f;
  static constexpr float kZoomOutFactor = 1.2f;
  /// A tap stops the zoom-out this long after it.
  static constexpr float kZoomStopDelay = 0.2f;

  /// Called by the pointer once the level is won and its win callbacks ran.
  static void GameWin();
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
