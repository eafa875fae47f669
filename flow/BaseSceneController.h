// The level controller, in scene 0 for the whole run: numbers the levels, loads
// the level to resume and the interface at start-up, swaps each newly loaded
// level in for the previous one, finishes won levels and records progress,
// keeps the process-wide flags, opens and closes the modal panels, runs the
// one-time hint tutorial of level 10 and fades the music for mute.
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
#include "flow/GameRun.h"
#include "flow/MultiSceneController.h"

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
  /// Music volume of the mute fade, and its length.
  static constexpr float kMusicVolume = 0.324f;
  static constexpr float kMuteFadeSeconds = 0.2f;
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
  engine::Color GameWinVignetteColor{1, 0.66f, 0.42f, 0.55f};
  float GameWinVignetteAnimationDuration = 1.5f;
  engine::Ref<engine::SceneObject> TransparentSpriteForBlur;
  engine::Ref<engine::SceneObject> BgGradient;
  engine::Template SparklesPrefab;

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

  // Modal panels.
  static void OpenNoAds();
  static void CloseNoAds();
  static void OpenNoHints();
  static void CloseNoHints();
  static void OpenAsync();
  static void CloseAsync();

  static void ActivateHintTutorial();
  static void DisableHintTutorial();
  /// Toggles mute with a short fade of the main camera's music.
  static void MuteUnmuteSound();

  // Screen effects (dimming, sparkles, win pulse).
  static void ActivateBlur(int alpha);
  static void ActivateBlur() { ActivateBlur(140); }
  static void DeActivateBlur();
  static void AddSparkles();
  static void PlayGameWinVignetteAnimation();
  /// Seconds of every dimming fade.
  static constexpr float kDimSeconds = 0.3f;
  /// Seconds the sparkles of a win live.
  static constexpr float kSparklesSeconds = 7;
  /// The frame-rate measurement: wait, then sample, and the average that keeps bloom.
  static constexpr float kFrameRateWait = 1;
  static constexpr float kFrameRateSample = 2;
  static constexpr int kBloomMinFps = 30;
  /// Frames per second of one frame time: its whole part, read with a hair of
  /// tolerance so 1/30 s in floats counts as 30; 0 for a frame time that is not positive.
  static int FramesPerSecond(float frameTime);
  /// The average of the samples, as a float; 0 with no samples.
  static float AverageFps(const std::vector<int>& samples);
  /// Opacity of the dimming sprite now (0 when it is off or missing).
  static float DimAlpha();

  /// The statistics step of a win: scores[0] circles, scores[1] rope length;
  /// RecordWin, then StoreWin to the next level.
  static void HandleAchievementLeaderboard(int level, const std::vector<int>& scores);
  /// The statistics step without its flush: achievements, totals, leaderboards.
  static void RecordWin(int level, const std::vector<int>& scores);
  /// Stores a win: LastPlayedLevel raised to next with the totals already set,
  /// all in one flush, then the backup refreshed from that flush. Leaving
  /// before the tap loses nothing, and no file or backup holds half a win.
  static void StoreWin(int next);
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
  engine::Routine MuteFade();
  void StartFrameRateMeasurement();
  engine::Routine DimFade(engine::Color target, bool switchOff);
  engine::Routine VignettePulse();
  engine::Routine FrameRateMeasurement();
  engine::RoutineHandle _dimRoutine;
  engine::RoutineHandle _vignetteRoutine;
  engine::RoutineHandle _frameRateRoutine;
  bool _vignetteRunning = false;
  engine::Color _vignetteBefore{0, 0, 0, 0};
  bool AlreadyAnnounced(MultiSceneController* m);

  engine::Ref<engine::AudioSource> _bgMusicSource;
  engine::Ref<engine::SceneObject> _pointer;
  engine::Ref<engine::Scene> _currentLevel;
  engine::Ref<MultiSceneController> _currentMultiSceneController;
  engine::RoutineHandle _levelSwapRoutine;
  engine::RoutineHandle _muteRoutine;
  std::vector<engine::Ref<MultiSceneController>> _announced;
};
