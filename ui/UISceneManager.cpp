#include "ui/UISceneManager.h"

#include "flow/BaseSceneController.h"

void UISceneManager::OnCreate() {
  MultiSceneController::OnCreate();
  Instance = this;
}

void UISceneManager::SetLevelText(int levelIndex) {
  if (Instance) Instance->_selectedLevel = levelIndex;
}

void UISceneManager::StartLevelTransition(engine::Routine routine, bool kokorec) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  engine::RoutineHandle inner;
  if (routine.Valid()) inner = ui->StartRoutine(std::move(routine));
  ui->StartRoutine(ui->LevelTransition(inner, kokorec));
}

engine::Routine UISceneManager::LevelTransition(engine::RoutineHandle inner, bool kokorec) {
  co_await engine::Wait::Seconds(kFadeSeconds);
  while (inner && IsRoutineRunning(inner)) co_await engine::Wait::NextFrame();
  co_await engine::Wait::Seconds(kPauseSeconds);
  int level = kokorec && _selectedLevel > 0 ? _selectedLevel : BaseSceneController::NextLevelIndex();
  BaseSceneController::LoadLevel(level);
  co_await engine::Wait::Seconds(kFadeSeconds);
}
