// Loads and unloads scenes by number beside scene 0.
#pragma once
#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/FlowRun.h"

namespace engine {
class Scene;
}

/// In scene 0; unload routines run on it.
class UltimateSceneManager : public engine::Component {
 public:
  static constexpr int kInterfaceScene = 1;
  static inline engine::KeptRef<&FlowRun::ultimateSceneManager> Instance;

  /// Loads the interface scene additively.
  static void LoadUIScene();
  /// Loads scene levelBuildIndex additively (at the end of the frame).
  static void LoadLevel(int levelBuildIndex);
  /// Unloads the first loaded scene with that number in the background.
  static void UnloadLevel(int levelBuildIndex);
  /// Unloads this very scene: when a level is loaded again over itself, two
  /// scenes share a number and only the old one may go.
  static void UnloadScene(engine::Scene* scene);

  void OnCreate() override;

 private:
  engine::Routine UnloadRoutine(engine::Scene* scene);
};
