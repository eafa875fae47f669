#include "flow/WinSequence.h"
#include "flow/Settings.h"

#include <vector>

#include "board/Circle.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "board/RopeLengthCalculator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/GamePrefs.h"
#include "flow/IntroTitle.h"
#include "flow/MainCamera.h"
#include "flow/WinRecord.h"
#include "levels/Stars.h"

namespace {
// The last win's stars and the pointer (board) they belong to.
WinStars g_lastWin;
engine::Ref<Pointer> g_lastWinPointer;
}  // namespace

const WinStars* WinSequence::LastWin() {
  Pointer* p = Pointer::Instance.get();
  if (!p || !p->GameWon || p != g_lastWinPointer.get()) return nullptr;
  return &g_lastWin;
}

WinStars WinSequence::Rate(const Pointer& pointer) {
  WinStars w;
  w.ropeLength = RopeLengthCalculator::WonLength(pointer);
  // The par is the level scene's, where the pointer was moved in.
  if (engine::Scene* scene = pointer.GetScene())
    for (engine::SceneObject* o : scene->RootObjects())
      if (auto* c = o ? o->GetComponent<MultiSceneController>() : nullptr) {
        w.par = c->Par;
        break;
      }
  w.stars = Stars::ForRope(w.ropeLength, w.par);
  w.best = w.stars;
  return w;
}

void WinSequence::OnCreate() {
  Instance = this;
  _winCanvas = GetEngine().Find("WinCanvas");
}

void WinSequence::GameWin() {
  using B = BaseSceneController;
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.winSound);
  B::AddSparkles();
  if (!B::IsFirstOpening) FlowHooks::Call(hooks.showHintRestartButton);
  if (B::CurrentLevelIndex() == 1) ScreenEffects::PlayGameWinVignetteAnimation();

  int circles = 0, rope = 0;
  if (Pointer* p = Pointer::Instance.get()) {
    circles = static_cast<int>(p->AllCircles.size());
    for (auto* c : p->AllCircles)
      if (c && c->Rope) rope = SaturatedSum(rope, c->Rope->GetLength());
  }
  MultiSceneController* current = B::Instance ? B::Instance->CurrentMultiSceneController() : nullptr;
  bool playTest = current && !current->ReturnScene.empty();
  // A play-test of the editor's board wins nothing: no statistics, no reports.
  // Else the statistics step, its report, then the whole win in one flush: the
  // report reads the keys as the step left them, before the progress to the next level.
  if (Pointer* p = Pointer::Instance.get()) {
    g_lastWin = Rate(*p);
    g_lastWinPointer = p;
    // Kept per level, never lowered; flushed with the rest of the win below.
    if (!playTest && B::CurrentLevelIndex() >= 1)
      g_lastWin.best = GamePrefs::RaiseLevelStars(B::CurrentLevelIndex(), g_lastWin.stars);
  }
  if (!playTest) WinRecord::RecordWin(B::CurrentLevelIndex(), {circles, rope});
  B::IsGameWin = true;
  if (B::AnalyticsReady && !playTest) {
    // Sent here, before the hint statistics are cleared below.
    MultiSceneController* m = B::Instance ? B::Instance->CurrentMultiSceneController() : nullptr;
    FlowHooks::Call(hooks.reportLevelComplete, B::CurrentLevelIndex(), m ? m->TimeSpentInLevel : 0.0f,
                    BoardRun::Current().attachCount, BoardRun::Current().detachCount);
  }
  if (!playTest) WinRecord::StoreWin(B::NextLevelIndex());
  FlowHooks::Call(hooks.hintsLevelFinished);
  if (!B::IsFirstOpening) FlowHooks::Call(hooks.showGameFinished);
  if (Instance) Instance->_zoomOutOperation = Instance->StartRoutine(
        Instance->SmoothCameraSize(Settings::ZoomSeconds(kZoomOutSeconds), Settings::ZoomFactor(kZoomOutFactor)));
}

void WinSequence::OnUpdate() {
  using B = BaseSceneController;
  Pointer* p = Pointer::Instance.get();
  if (!p || !p->GameWon) return;
  if (B::Instance) {
    // LevelFinished raises LevelLoading at once, so only the first tap counts.
    if (B::LevelLoading || !InputHandler::HasClicked()) return;
    if (B::IsFirstOpening) {
      IntroTitle::FadeOutTitle();
      B::IsFirstOpening = false;
    }
    if (_zoomOutOperation) {
      engine::Ref<WinSequence> self(this);
      StartRoutine(SmartFunction(kZoomStopDelay, nullptr, [self] {
        if (self) self->StopZoomOut();
      }));
    }
  } else {
    if (!InputHandler::HasClicked()) return;
    if (_zoomOutOperation) StopZoomOut();
  }
  FlowHooks::Call(FlowHooks::Get().adsLevelComplete);
  B::LevelFinished();
}

void WinSequence::StopZoomOut() { StopRoutine(_zoomOutOperation); }

engine::Routine WinSequence::SmartFunction(float delayTime, std::function<void()> startFunction,
                                                      std::function<void()> finishFunction) {
  if (startFunction) startFunction();
  co_await engine::Wait::Seconds(delayTime);
  if (finishFunction) finishFunction();
}

engine::Routine WinSequence::SmoothCameraSize(float duration, float sizeChange) {
  engine::Ref<engine::Camera> camera(MainCamera::Instance());
  if (!camera) co_return;
  float start = camera->orthographicSize;
  float target = start * sizeChange;
  float timer = 0;
  while (timer < duration) {
    if (!camera) co_return;
    camera->orthographicSize = engine::Lerp(start, target, EaseInOut(timer / duration));
    timer += engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if (camera) camera->orthographicSize = target;
  co_await engine::Wait::NextFrame();
}

void WinSequence::NextLevel() {
  const FlowHooks& hooks = FlowHooks::Get();
  if (!hooks.gameCanvasExit || !hooks.gameCanvasExit()) return;
  WinSequence* self = Instance.get();
  if (!self) return;
  self->StartRoutine(self->SmartFunction(
      1,
      [] {
        // The win canvas's "NextLevel" trigger plays once animators exist.
      },
      [] {
        auto* e = engine::Engine::Current();
        if (!e) return;
        // A named scene (the menu) is followed by the first level, the last level by scene 0.
        int next = BaseSceneController::SceneAfter(e->ActiveScene());
        e->LoadScene(next >= 0 ? next : 0, engine::LoadSceneMode::Single);
      }));
}

void WinSequence::SceneFadeInAlmostComplete() {
  FlowHooks::Call(FlowHooks::Get().gameCanvasEnter);
}

void WinSequence::SceneFadeInComplete() {
  if (Instance && Instance->_winCanvas) Instance->_winCanvas->SetActive(false);
}
