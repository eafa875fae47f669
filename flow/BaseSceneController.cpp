#include "flow/BaseSceneController.h"

#include <algorithm>
#include <cmath>

#include "board/Circle.h"
#include "board/CirclesParent.h"
#include "board/Pointer.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/CameraScaler.h"
#include "flow/FlowHooks.h"
#include "flow/GamePrefs.h"
#include "flow/IntroCamera.h"
#include "flow/MainCamera.h"
#include "flow/ModalPanels.h"
#include "flow/PrefabManager.h"
#include "flow/Settings.h"
#include "flow/UltimateSceneManager.h"

// ---------------------------------------------------------------- numbering

int BaseSceneController::CurrentLevelIndex() {
  if (!Instance || !Instance->_currentLevel) return -1;
  return LevelOfScene(Instance->_currentLevel->BuildIndex());
}

int BaseSceneController::LevelOfScene(int sceneNumber) {
  // Named scenes (the menu, its pages) carry no number: no level, never a negative one.
  int level = sceneNumber - LEVEL_INDEX_OFFSET;
  return level >= 1 && level <= LastLevelIndex() ? level : 0;
}

int BaseSceneController::SceneAfter(const engine::Scene* scene) {
  auto* e = engine::Engine::Current();
  int count = e ? e->Scenes().Count() : 0;
  // A named scene has no number to add one to: the first level follows it.
  int next = scene && scene->BuildIndex() >= 0 ? scene->BuildIndex() + 1 : 1 + LEVEL_INDEX_OFFSET;
  return next < count ? next : -1;
}

int BaseSceneController::LastLevelIndex() {
  auto* e = engine::Engine::Current();
  return e ? e->Scenes().Count() - 3 : 0;
}

int BaseSceneController::NextLevelIndex() {
  return std::clamp(CurrentLevelIndex() + 1, 1, std::max(1, LastLevelIndex()));
}

int BaseSceneController::HintCountFor(int circles) {
  return static_cast<int>(std::lround(static_cast<float>(circles) / 5.0f)) + 1;
}

void BaseSceneController::ResetStaticState() { GameRun::Current() = GameRun(); }

// ---------------------------------------------------------------- creation and start-up

void BaseSceneController::OnCreate() {
  engine::Time::SetTargetFrameRate(60);
  engine::Input::SetMultiTouchEnabled(false);
  // Only scene 0 is loaded now, so the first camera is its main camera.
  SceneCamera = GetEngine().FindObjectOfType<engine::Camera>();
  Instance = this;
  DisableBgGradient();
  SoundMute = false;
  AnalyticsReady = false;
  _mute.Bind(SceneCamera ? SceneCamera->GetComponent<engine::AudioSource>() : nullptr);
  GameRun::Current().analyticsFailure = -1;
  // The answer may come from another thread: it only touches atomics of this
  // game's run, and only while the run lives.
  std::weak_ptr<GameRun> run = GameRun::CurrentShared();
  FlowHooks::Call(FlowHooks::Get().checkAnalytics, [run](bool available, int status) {
    std::shared_ptr<GameRun> r = run.lock();
    if (!r) return;
    if (available)
      r->analyticsReady = true;
    else
      r->analyticsFailure = status;
  });
}

void BaseSceneController::OnStart() {
  int lastPlayed = GamePrefs::GetInt(Prefs::LastPlayedLevel);
  int didNotLogIn = GamePrefs::GetInt(Prefs::PlayerDidNotLogIn);
  int shouldSleek = GamePrefs::GetInt(Prefs::ShouldSleek);
  if (SceneCamera) SceneCamera->bloom = shouldSleek == 1;
  if (!StartScene().empty()) {
    // Asked for by name: that scene is swapped in like a level would be.
    // The interface first, so the menu finds it to cover.
    IsFirstOpening = false;
    UltimateSceneManager::LoadUIScene();
    GetEngine().LoadScene(StartScene(), engine::LoadSceneMode::Additive);
    return;
  }
  if (lastPlayed < 1) {
    IsFirstOpening = true;
    UltimateSceneManager::LoadLevel(1 + LEVEL_INDEX_OFFSET);
    if (didNotLogIn != 1) _frameRate.Start();
    UltimateSceneManager::LoadUIScene();
  } else {
    IsFirstOpening = false;
    LoadLevel(lastPlayed);
    UltimateSceneManager::LoadUIScene();
  }
}

void BaseSceneController::OnUpdate() {
  // The log is not thread-safe, so a failed check is written from here.
  int failure = GameRun::Current().analyticsFailure.exchange(-1);
  const auto& name = FlowHooks::Get().analyticsStatusName;
  if (failure >= 0)
    engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                       (name ? name(failure) : std::to_string(failure)));
}

// ---------------------------------------------------------------- loading and the swap

void BaseSceneController::LoadLevel(int levelIndex) {
  int last = LastLevelIndex();
  if (levelIndex > last) levelIndex = last;
  UltimateSceneManager::LoadLevel(levelIndex + LEVEL_INDEX_OFFSET);
}

bool BaseSceneController::AlreadyAnnounced(MultiSceneController* m) {
  _announced.erase(std::remove_if(_announced.begin(), _announced.end(), [](auto& r) { return !r; }), _announced.end());
  for (auto& r : _announced)
    if (r.get() == m) return true;
  _announced.emplace_back(m);
  return false;
}

void BaseSceneController::LevelLoaded(MultiSceneController* m) {
  BaseSceneController* self = Instance.get();
  if (!self || !m || m == self || self->AlreadyAnnounced(m)) return;
  if (!m->IsNotLevel || m->IsMainMenu) {
    self->_levelSwapRoutine = self->StartRoutine(self->LevelSwap(engine::Ref<MultiSceneController>(m)));
  } else {
    self->InstantLevelLoad(m);
    LevelLoading = false;
  }
}

void BaseSceneController::InstantLevelLoad(MultiSceneController* m) {
  if (m && m->SceneCamera) m->SceneCamera->Owner()->SetActive(false);
}

void BaseSceneController::CopyCamera(const MultiSceneController& from, engine::Camera& mainCamera) {
  engine::Camera* src = from.SceneCamera;
  if (!src) return;
  mainCamera.Owner()->SetPosition(src->Owner()->Position());
  mainCamera.orthographic = src->orthographic;
  mainCamera.fieldOfView = src->fieldOfView;
  mainCamera.orthographicSize = src->orthographicSize;
  auto* mainScaler = mainCamera.GetComponent<CameraScaler>();
  auto* srcScaler = src->GetComponent<CameraScaler>();
  if (mainScaler) mainScaler->OriginalScale = srcScaler ? srcScaler->OriginalScale : src->orthographicSize;
  // The bloom's settings travel with the level; whether bloom is on at all was
  // decided once at start-up.
  mainCamera.vignetteColor = src->vignetteColor;
  if (auto* intro = mainCamera.GetComponent<IntroCamera>()) intro->Target = src->Owner()->Position();
}

engine::Routine BaseSceneController::LevelSwap(engine::Ref<MultiSceneController> m) {
  co_await engine::Wait::NextFrame();
  if (!m) co_return;
  // The hint tutorial belongs to its level: leaving it by any way (an arrow, the
  // back button, the menu) ends it, so the dimming and the hand do not follow and
  // the touch areas come back. Its key stays as stored: it does not show again.
  if (IsHintTutorialActive) ModalPanels::DisableHintTutorial();
  if (SceneCamera) CopyCamera(*m, *SceneCamera);
  if (m->SceneCamera) m->SceneCamera->Owner()->SetActive(false);
  // Unload the outgoing scene itself: a level loaded again over itself shares its number.
  engine::Scene* outgoing = _currentLevel.get();
  if (outgoing && outgoing->IsLoaded() && outgoing != m->GetScene()) UltimateSceneManager::UnloadScene(outgoing);
  _currentLevel = m->GetScene();
  _currentMultiSceneController = m;
  if (m->BgGradientMat.Valid())
    DisableBgGradient();
  else
    EnableBgGradient();
  FlowHooks::Call(FlowHooks::Get().showLevelNumber, CurrentLevelIndex());
  int circles = CirclesParent::Instance ? CirclesParent::Instance->Owner()->ChildCount() : 0;
  FlowHooks::Call(FlowHooks::Get().setHintCount, HintCountFor(circles));
  BringInThePointer();
  IsGameWin = false;
  LevelLoading = false;
  if (IsAsyncOpen) ModalPanels::CloseAsync();

  if (CurrentLevelIndex() == kHintTutorialLevel && GamePrefs::GetInt(Prefs::HintTutorialPlayed) == 0) {
    // Written before it shows, so quitting during the tutorial does not bring it back.
    GamePrefs::SetInt(Prefs::HintTutorialPlayed, 1);
    GamePrefs::Flush();
    IsHintTutorialActive = true;
    co_await engine::Wait::Seconds(kHintTutorialDelay);
    // A hint pressed in the meantime has already ended it; showing it now would hold the rope for good.
    if (IsHintTutorialActive && CurrentLevelIndex() == kHintTutorialLevel) ModalPanels::ActivateHintTutorial();
  }
}

void BaseSceneController::BringInThePointer() {
  MultiSceneController* m = _currentMultiSceneController.get();
  if (!m || m->IsNotLevel) return;
  _pointer = MultiSceneController::StartBoard(m->GetScene());
}

void BaseSceneController::EnableBgGradient() {
  if (BgGradient) BgGradient->SetActive(true);
}

void BaseSceneController::DisableBgGradient() {
  if (BgGradient) BgGradient->SetActive(false);
}

// ---------------------------------------------------------------- finishing a level

void BaseSceneController::LevelFinished() {
  LevelLoading = true;
  if (Instance && Instance->_currentMultiSceneController && !Instance->_currentMultiSceneController->ReturnScene.empty()) {
    // A play-test: back where it was started from, with no progress made.
    Instance->GetEngine().LoadScene(Instance->_currentMultiSceneController->ReturnScene, engine::LoadSceneMode::Additive);
    return;
  }
  if (!Instance && LevelFinishedAlone()) {
    LevelFinishedAlone()();
    return;
  }
  if (!Instance) {
    // A level started by itself moves on to the next scene of the list.
    auto* e = engine::Engine::Current();
    engine::Camera* cam = MainCamera::Instance();
    if (e && cam) e->LoadScene(cam->GetScene()->BuildIndex() + 1, engine::LoadSceneMode::Single);
    return;
  }
  const FlowHooks& hooks = FlowHooks::Get();
  if (hooks.interstitialDue && hooks.interstitialDue()) {
    FlowHooks::Call(hooks.showInterstitial);
    FlowHooks::Call(hooks.startLevelTransition, InterstitialWait(), false);
  } else {
    FlowHooks::Call(hooks.startLevelTransition, engine::Routine(), false);
    Instance->StartRoutine(Instance->ProgressAfter(kProgressDelay));
  }
}

engine::Routine BaseSceneController::InterstitialWait() {
  co_await engine::Wait::NextFrame();
  ProgressStep();
}

engine::Routine BaseSceneController::ProgressAfter(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  ProgressStep();
}

void BaseSceneController::ProgressStep() {
  int next = NextLevelIndex();
  if (GamePrefs::GetInt(Prefs::LastPlayedLevel) < next) {
    GamePrefs::SetInt(Prefs::LastPlayedLevel, next);
    GamePrefs::Flush();
  }
  FlowHooks::Call(FlowHooks::Get().showHintRestartButton);
  FlowHooks::Call(FlowHooks::Get().resetGameFinished);
  if (CurrentSparkles) {
    if (auto* e = engine::Engine::Current()) e->Destroy(CurrentSparkles.get());
    CurrentSparkles = nullptr;
  }
}

void BaseSceneController::AddSparkles() {
  BaseSceneController* b = Instance.get();
  if (!b) return;
  engine::Vec3 at{0, 0, 0};
  MultiSceneController* level = b->CurrentMultiSceneController();
  if (level && level->SceneCamera) at = level->SceneCamera->Owner()->Position();
  else if (engine::Camera* cam = MainCamera::Instance()) at = cam->Owner()->Position();
  if (engine::SceneObject* sparkles = b->_effects.AddSparkles(at)) CurrentSparkles = sparkles;
}

// ---------------------------------------------------------------- the menu zoom

void BaseSceneController::AdjustCamera(bool uiOpen) {
  BaseSceneController* self = Instance.get();
  if (!self) return;
  engine::Camera* cam = MainCamera::Instance();
  CameraScaler* scaler = cam ? cam->GetComponent<CameraScaler>() : nullptr;
  if (!scaler) return;
  // Zooms are not stopped by later ones: the one that ends last leaves its size.
  if (uiOpen)
    scaler->StartRoutine(scaler->SmoothScaler(0.2f, scaler->OriginalScale, scaler->CameraReturnScaleCruve));
  else
    scaler->StartRoutine(scaler->SmoothScaler(Settings::ZoomSeconds(self->ZoomOutTime),
                                              scaler->OriginalScale * Settings::ZoomFactor(self->ZoomOutAmount)));
}
