#include "hints/HintManager.h"

#include "flow/BaseSceneController.h"
#include "hints/HintHooks.h"
#include "hints/LevelHintLoader.h"

void HintManager::OnCreate() {
  Instance = this;
  WriteHintCount(kStartHintCount);
  LevelFinished();
}

void HintManager::WriteHintCount(int count) {
  if (Instance) Instance->_hintCount = count;
}

void HintManager::SetHint(int count) {
  WriteHintCount(count);
  if (HintHooks::Get().showHintCount) HintHooks::Get().showHintCount(HintCount());
}

void HintManager::LevelFinished() {
  HintsUsedThisLevel = 0;
  AnyHintUsed = false;
  TimeUntilFirstHint = 0;
}

void HintManager::GiveHint() {
  using B = BaseSceneController;
  if (HintCount() <= 0) return;
  // With every line of the level on show a press has nothing to give: no bell, no count, no report.
  if (LevelHintLoader::Instance && LevelHintLoader::Instance->AllShown()) return;
  // Logged straight to the analytics logger, and only once it is known to work.
  const HintHooks& hooks = HintHooks::Get();
  if (hooks.reportHintUsed) hooks.reportHintUsed(B::CurrentLevelIndex());
  WriteHintCount(HintCount() - 1);
  ++HintsUsedThisLevel;
  if (Instance) {
    if (!AnyHintUsed) {
      MultiSceneController* level = B::Instance ? B::Instance->CurrentMultiSceneController() : nullptr;
      TimeUntilFirstHint = level ? level->TimeSpentInLevel : 0;
      AnyHintUsed = true;
    }
    if (hooks.showHintCount) hooks.showHintCount(HintCount());
    if (hooks.hintSound) hooks.hintSound();
  }
  if (LevelHintLoader::Instance) LevelHintLoader::Instance->ShowHint();
}
