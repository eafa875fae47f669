// The level-change fade: every level change from the interface passes under a
// black screen, so the swap of one board for the next is never seen.
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "ui/GameCanvas.h"
#include "ui/ReminderCard.h"
#include "ui/UISceneManager.h"

void UISceneManager::StartLevelTransition(engine::Routine routine, bool pickedLevel) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->StartRoutine(ui->WhiteTransition(std::move(routine), pickedLevel));
}

bool UISceneManager::SlideGameCanvasOut() {
  GameCanvas* canvas = GameCanvas::Instance.get();
  bool shown = canvas && canvas->Shown();
  if (shown) canvas->UIExit();
  return shown;
}

engine::Routine UISceneManager::FadeScreen(bool toDark) {
  const engine::Color clear{0, 0, 0, 0}, black{0, 0, 0, 1};
  if (toDark && TransitionWhiteGameObject) TransitionWhiteGameObject->SetActive(true);
  engine::RoutineHandle fade = StartRoutine(toDark ? ColorTransition(clear, black, kFadeSeconds)
                                                   : ColorTransition(black, clear, kFadeSeconds));
  while (IsRoutineRunning(fade)) co_await engine::Wait::NextFrame();
  if (!toDark && TransitionWhiteGameObject) TransitionWhiteGameObject->SetActive(false);
}

engine::Routine UISceneManager::WhiteTransition(engine::Routine asyncOperation, bool pickedLevel) {
  // Arrows wait for the change to finish: a press while it darkens would start a second one.
  _levelChanging = true;
  // The game canvas slides out with the old level and back in over the new one.
  engine::Ref<GameCanvas> canvas(GameCanvas::Instance.get());
  bool canvasShown = SlideGameCanvasOut();
  engine::RoutineHandle darken = StartRoutine(FadeScreen(true));
  while (IsRoutineRunning(darken)) co_await engine::Wait::NextFrame();

  OnScreenDark(pickedLevel);
  // After a win the player has stopped playing: reminders that came due show
  // now, on the dark screen, for the level on its way.
  bool reminder = !pickedLevel && BaseSceneController::Instance &&
                  ReminderCard::ShowBetweenLevels(BaseSceneController::NextLevelIndex());
  co_await engine::Wait::Seconds(kPauseSeconds);

  // The given routine runs under the dark screen; without one, a frame passes.
  if (asyncOperation.Valid()) {
    engine::RoutineHandle inner = StartRoutine(std::move(asyncOperation));
    while (IsRoutineRunning(inner)) co_await engine::Wait::NextFrame();
  } else {
    co_await engine::Wait::NextFrame();
  }

  LoadLevel(pickedLevel);
  // From here the load itself holds the arrows until the new level is in.
  _levelChanging = false;
  co_await engine::Wait::Seconds(kPauseSeconds);
  // The screen stays dark until the card goes.
  while (reminder && ReminderCard::IsShowing()) co_await engine::Wait::NextFrame();

  if (canvasShown && canvas) canvas->UIEnter();
  engine::RoutineHandle brighten = StartRoutine(FadeScreen(false));
  while (IsRoutineRunning(brighten)) co_await engine::Wait::NextFrame();
}

engine::Routine UISceneManager::MainMenuTransition() {
  _levelChanging = true;
  engine::Ref<GameCanvas> canvas(GameCanvas::Instance.get());
  bool canvasShown = SlideGameCanvasOut();
  engine::RoutineHandle darken = StartRoutine(FadeScreen(true));
  while (IsRoutineRunning(darken)) co_await engine::Wait::NextFrame();
  // The menu closes silently under the dark screen, as after an arrow choice.
  OnScreenDark(true);
  // A level change that got there first keeps the level, and the canvas comes back.
  if (!MainMenuButton() && canvasShown && canvas) canvas->UIEnter();
  _levelChanging = false;
  co_await engine::Wait::Seconds(kPauseSeconds);
  _toMainMenu = false;
  engine::RoutineHandle brighten = StartRoutine(FadeScreen(false));
  while (IsRoutineRunning(brighten)) co_await engine::Wait::NextFrame();
}

engine::Routine UISceneManager::ColorTransition(engine::Color startColor, engine::Color targetColor, float duration) {
  auto* image = TransitionWhiteGameObject ? TransitionWhiteGameObject->GetComponent<engine::FullScreenImage>() : nullptr;
  float timer = duration;
  if (image) image->tint = startColor;
  while (timer > 0) {
    if (image) image->tint = engine::Lerp(startColor, targetColor, (duration - timer) / duration);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if (image) image->tint = targetColor;
}

void UISceneManager::LoadLevel(bool pickedLevel) {
  if (!BaseSceneController::Instance) return;
  _levelLoading = true;
  int level = pickedLevel && _arrows.Selected() > 0 ? _arrows.Selected() : BaseSceneController::NextLevelIndex();
  BaseSceneController::LoadLevel(level);
}
