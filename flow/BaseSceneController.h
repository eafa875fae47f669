// The level controller, in scene 0 for the whole run: numbers the levels, loads
// the level to resume and the interface at start-up, swaps each newly loaded
// level in for the previous one, finishes won levels and records progress,
// keeps the running game's flags, starts the one-time hint tutorial of level
// 10 and zooms for the in-game menu. Its parts: the screen effects
// (ScreenEffects), the frame-rate probe (FrameRateProbe) and the mute fade
// (MusicMute); beside it the modal panels (ModalPanels) and the statistics
// step of a win (WinRecord).
//
// Scene list: 0 this controller and the main camera, 1 the interface, 2 a scene
// that is not a level, 3.. the levels in play order (level n is scene n + 2).
#pragma once
#include <functional>
#include <string>
#include <atomic>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "flow/FrameRateProbe.h"
#include "flow/GameRun.h"
#include "flow/MultiSceneController.h"
#include "flow/MusicMute.h"
#include "flow/ScreenEffects.h"

namespace engine {
class AudioSource;
class Camera;
class Scene;
class SceneObject;
}  // namespace engine

/// Derives from the scene controller but replaces its behaviour at creation,
/// before the first frame and each frame.
class BaseSceneController : public MultiSceneController {
 public:
  /// Scene number of level n is n + LEVEL_INDEX_OFFSET.
  static constexpr int LEVEL_INDEX_OFFSET = 2;
  /// The level whose first visit shows the hint tutorial, and its delay.
  static constexpr int kHintTutorialLevel = 10;
  static constexpr float kHintTutorialDelay = 0.2f;
  /// The progress step runs this long after the tap (before the next level loads).
  static constexpr float kProgressDelay = 0.3f;

  /// The running game's level controller (the static names below are its
  /// GameRun's fields: see flow/GameRun.h).
  static inline RunRef<BaseSceneController, &GameRun::controller> Instance;

  /// Level number of the current level; -1 without a controller or before the
  /// first swap, 0 while a scene that is not a level (the main menu) is current.
  static int CurrentLevelIndex();
  /// CurrentLevelIndex + 1, clamped to [1, LastLevelIndex].
  static int NextLevelIndex();
  /// The number of levels: scenes in the list minus 3.
  static int LastLevelIndex();
  /// Level number of a scene number; 0 for a scene that is not a level (0-2,
  /// named scenes at -1, numbers past the list).
  static int LevelOfScene(int sceneNumber);
  /// The scene that follows `scene` in the list: the next number, the first
  /// level's after a named scene (the menu), -1 after the last scene.
  static int SceneAfter(const engine::Scene* scene);

  /// Sparkles of the last win.
  static inline RunRef<engine::SceneObject, &GameRun::sparkles> CurrentSparkles;
  static inline RunFlag<&GameRun::isGameWin> IsGameWin;
  static inline RunFlag<&GameRun::isFirstOpening> IsFirstOpening;
  static inline RunFlag<&GameRun::levelLoading> LevelLoading;
  /// With no level controller, what finishing a level does instead of loading
  /// the next scene of the list (a level session moves on to its next level).
  static std::function<void()>& LevelFinishedAlone() { return GameRun::Current().levelFinishedAlone; }
  /// A scene to start on by name (a whole-game run's --scene); empty starts on the level to resume.
  static std::string& StartScene() { return GameRun::Current().startScene; }
  static inline RunFlag<&GameRun::soundMute> SoundMute;
  static inline RunFlag<&GameRun::isNoAdsOpen> IsNoAdsOpen;
  static inline RunFlag<&GameRun::isNoHintsOpen> IsNoHintsOpen;
  static inline RunFlag<&GameRun::isAsyncOpen> IsAsyncOpen;
  /// Written once by the analytics check, which may finish on another thread.
  static inline RunAtomicFlag<&GameRun::analyticsReady> AnalyticsReady;
  static inline RunFlag<&GameRun::isHintTutorialActive> IsHintTutorialActive;

  // Scene data.
  float ZoomOutTime = 0.2f;
  float ZoomOutAmount = 2.5f;
  engine::Ref<engine::SceneObject> BgGradient;

  /// The dimming, the win's sparkles and vignette (with their scene data).
  ScreenEffects& Effects() { return _effects; }
  /// The mute switch's music fade.
  MusicMute& Mute() { return _mute; }

  /// The current level's scene; null until the first level is swapped in.
  engine::Scene* CurrentLevel() const { return _currentLevel.get(); }
  /// The current level's scene controller.
  MultiSceneController* CurrentMultiSceneController() const { return _currentMultiSceneController.get(); }
  /// The pointer object brought into the current level.
  engine::SceneObject* CurrentPointerObject() const { return _pointer.get(); }

  /// Loads level levelIndex (the last level when larger) additively.
  static void LoadLevel(int levelIndex);
  /// A scene controller was created: a level (or main menu) is swapped in one
  /// frame later; other scenes only lose their camera. Each controller counts once.
  static void LevelLoaded(MultiSceneController* m);
  void InstantLevelLoad(MultiSceneController* m);
  /// The player tapped after a win: start the level change and record progress.
  static void LevelFinished();

  /// The win's sparkles over the level's camera (CurrentSparkles).
  static void AddSparkles();

  /// Zooms the main camera out when the in-game menu opens, back when it closes.
  static void AdjustCamera(bool uiOpen);

  void EnableBgGradient();
  void DisableBgGradient();
  void BringInThePointer();

  /// Copies a scene's camera onto the main camera: place, projection, size,
  /// fitted size, bloom settings, and the glide target.
  static void CopyCamera(const MultiSceneController& from, engine::Camera& mainCamera);
  /// round(circles / 5) + 1.
  static int HintCountFor(int circles);
  /// The running game's flags as a new game has them: one assignment of its GameRun.
  static void ResetStaticState();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine LevelSwap(engine::Ref<MultiSceneController> m);
  static engine::Routine InterstitialWait();
  engine::Routine ProgressAfter(float seconds);
  static void ProgressStep();
  bool AlreadyAnnounced(MultiSceneController* m);

  engine::Ref<engine::SceneObject> _pointer;
  engine::Ref<engine::Scene> _currentLevel;
  engine::Ref<MultiSceneController> _currentMultiSceneController;
  engine::RoutineHandle _levelSwapRoutine;
  std::vector<engine::Ref<MultiSceneController>> _announced;
  ScreenEffects _effects{*this};
  FrameRateProbe _frameRate{*this};
  MusicMute _mute{*this};
};
