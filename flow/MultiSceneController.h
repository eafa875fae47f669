// The scene controller every loaded scene has. A level scene started by itself
// (no level controller) loads what it needs and brings in its own pointer.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Renderers.h"

namespace engine {
class Camera;
}

/// Base of every scene controller; set up by the scene's builder.
class MultiSceneController : public engine::Component {
 public:
  /// Achievements awarded when this level is won; may be empty.
  std::vector<std::string> LevelAchievements;
  /// A level's par (the least rope that wins), which its stars are measured
  /// against; not above 0 for a scene without one.
  float Par = -1;
  /// The scene's own camera; copied onto the main camera when the scene is swapped in.
  engine::Camera* SceneCamera = nullptr;
  /// Interface, menus and transition scenes.
  bool IsNotLevel = false;
  /// A main-menu scene is swapped in like a level.
  bool IsMainMenu = false;
  /// A play-test (the editor's Test): its win counts for nothing, and the tap
  /// after it loads this named scene instead of the next level.
  std::string ReturnScene;
  /// Seconds since the controller was created; grows only in level scenes.
  float TimeSpentInLevel = 0;
  /// The level's own background gradient; when set, scene 0's shared one is switched off.
  engine::Sprite BgGradientMat;

  /// Copies this scene's camera onto the main camera (the level swap does it).
  void CopyCamera(engine::Camera& mainCamera) const;

  /// Brings the pointer into a level scene (Init, ready) and readies that scene's circles.
  static engine::SceneObject* StartBoard(engine::Scene* level);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};
