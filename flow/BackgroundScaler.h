// Fits the background sprite to the screen: it grows with how far the screen's
// shape is from 16:9 either way, with a fixed margin of 1.25, and sits 1 unit
// behind where it was authored. Refitted when the window changes shape, and
// grown with the main camera's zoom-outs (the open in-game menu zooms out 2.5
// times, past any margin), so its edge never shows.
#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class CameraScaler;
namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

/// The game's background: a navy gradient, lighter at the top, riding with
/// `camera` (its child, behind the board) and fitted by a BackgroundScaler.
engine::SceneObject* AddBackgroundGradient(engine::Engine& e, engine::Scene& scene, engine::SceneObject* camera);

/// On the background sprite; follows the camera it rides with (its parent's),
/// else the main camera.
class BackgroundScaler : public engine::Component {
 public:
  static constexpr float kMargin = 1.25f;

  /// 1 / r when the screen is wider than 16:9 (r < 1), else r.
  static float ScalerVariable();
  static float ScalerVariable(engine::Vec2 screenPx);

  /// How far the camera is zoomed out from its fitted size (1 when not), by
  /// the fitted size its scaler keeps.
  static float ZoomOut(const engine::Camera* camera, const CameraScaler* scaler);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Camera> _camera;
  /// The camera's scaler, looked up once it is there rather than every frame.
  engine::Ref<CameraScaler> _scaler;
  engine::Vec2 _fittedScreen;
  float _fittedScaler = 1;
  float _zoom = 1;
};
