#include "ui/LevelChangeFade.h"

#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "ui/GameCanvas.h"
#include "ui/ReminderCard.h"
#include "ui/UISceneManager.h"

void LevelChangeFade::ToLevel(engine::Routine during, bool pickedLevel) {
  _ui.StartRoutine(LevelTransition(std::move(during), pickedLevel));
}

void LevelChangeFade::ToMainMenu() {
  _toMainMenu = true;
  _ui.StartRoutine(MainMenuTransition());
}

bool LevelChangeFade::SlideGameCanvasOut() {
  GameCanvas* canvas = GameCanvas::Instance.get();
  bool shown = canvas && canvas->Shown();
  if (shown) canvas->UIExit();
  return shown;
}

engine::Routine LevelChangeFade::FadeScreen(bool toDark) {
  const engine::Color clear{0, 0, 0, 0}, black{0, 0, 0, 1};
  if (toDark && _ui.TransitionWhiteGameObject) _ui.TransitionWhiteGameObject->SetActive(true);
  engine::RoutineHandle fade = _ui.StartRoutine(toDark ? ColorTransition(clear, black, kFadeSeconds)
                                                       : ColorTransition(black, clear, kFadeSeconds));
  while (_ui.IsRoutineRunning(fade)) co_await engine::Wait::NextFrame();
  if (!toDark && _ui.TransitionWhiteGameObject) _ui.TransitionWhiteGameObject->SetActive(false);
}

engine::Routine LevelChangeFade::LevelTransition(engine::Routine asyncOperation, bool pickedLevel) {
  // Arrows wait for the change to finish: a press while it darkens would start a second one.
  _changing = true;
  // The game canvas slides out with the old level and back in over the new one.
  engine::Ref<GameCanvas> canvas(GameCanvas::Instance.get());
  bool canvasShown = SlideGameCanvasOut();
  engine::RoutineHandle darken = _ui.StartRoutine(FadeScreen(true));
  while (_ui.IsRoutineRunning(darken)) co_await engine::Wait::NextFrame();

  _ui.OnScreenDark(pickedLevel);
  // After a win the player has stopped playing: reminders that came due show
  // now, on the dark screen, for the level on its way.
  bool reminder = !pickedLevel && BaseSceneController::Instance &&
                  ReminderCard::ShowBetweenLevels(BaseSceneController::NextLevelIndex());
  co_await engine::Wait::Seconds(kPauseSeconds);

  // The given routine runs under the dark screen; without one, a frame passes.
  if (asyncOperation.Valid()) {
    engine::RoutineHandle inner = _ui.StartRoutine(std::move(asyncOperation));
    while (_ui.IsRoutineRunning(inner)) co_await engine::Wait::NextFrame();
  } else {
    co_await engine::Wait::NextFrame();
  }

  LoadLevel(pickedLevel);
  // From here the load itself holds the arrows until the new level is in.
  _changing = false;
  co_await engine::Wait::Seconds(kPauseSeconds);
  // The screen stays dark until the card goes.
  while (reminder && ReminderCard::IsShowing()) co_await engine::Wait::NextFrame();

  if (canvasShown && canvas) canvas->UIEnter();
  engine::RoutineHandle brighten = _ui.StartRoutine(FadeScreen(false));
  while (_ui.IsRoutineRunning(brighten)) co_await engine::Wait::NextFrame();
}

engine::Routine LevelChangeFade::MainMenuTransition() {
  _changing = true;
  engine::Ref<GameCanvas> canvas(GameCanvas::Instance.get());
  bool canvasShown = SlideGameCanvasOut();
  engine::RoutineHandle darken = _ui.StartRoutine(FadeScreen(true));
  while (_ui.IsRoutineRunning(darken)) co_await engine::Wait::NextFrame();
  // The menu closes silently under the dark screen, as after an arrow choice.
  _ui.OnScreenDark(true);
  // A level change that got there first keeps the level, and the canvas comes back.
  if (!_ui.MainMenuButton() && canvasShown && canvas) canvas->UIEnter();
  _changing = false;
  co_await engine::Wait::Seconds(kPauseSeconds);
  _toMainMenu = false;
  engine::RoutineHandle brighten = _ui.StartRoutine(FadeScreen(false));
  while (_ui.IsRoutineRunning(brighten)) co_await engine::Wait::NextFrame();
}

engine::Routine LevelChangeFade::ColorTransition(engine::Color startColor, engine::Color targetColor, float duration) {
  auto* image = _ui.TransitionWhiteGameObject ? _ui.TransitionWhiteGameObject->GetComponent<engine::FullScreenImage>() : nullptr;
  float timer = duration;
  if (image) image->tint = startColor;
  while (timer > 0) {
    if (image) image->tint = engine::Lerp(startColor, targetColor, (duration - timer) / duration);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if (image) image->tint = targetColor;
}

void LevelChangeFade::LoadLevel(bool pickedLevel) {
  if (!BaseSceneController::Instance) return;
  _loading = true;
  int level = pickedLevel && _ui.SelectedLevel() > 0 ? _ui.SelectedLevel() : BaseSceneController::NextLevelIndex();
  BaseSceneController::LoadLevel(level);
}
