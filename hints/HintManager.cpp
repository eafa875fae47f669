#include "hints/HintManager.h"

#include "board/Pointer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "flow/BaseSceneController.h"
#include "flow/MultiSceneController.h"
#include "hints/HintHooks.h"
#include "hints/LevelHintLoader.h"

namespace {
// Without the level controller: the controller of the level scene the board is in.
MultiSceneController* LevelPlayedByItself() {
  Pointer* p = Pointer::Instance.get();
  engine::Scene* scene = p ? p->GetScene() : nullptr;
  if (!scene) return nullptr;
  for (engine::SceneObject* o : scene->RootObjects())
    if (auto* c = o->GetComponent<MultiSceneController>(); c && !c->IsNotLevel) return c;
  return nullptr;
}
}  // namespace

void HintManager::OnCreate() {
  // Set before the write below, which goes through Instance and does nothing while that is null.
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
      MultiSceneController* level = B::Instance ? B::Instance->CurrentMultiSceneController() : LevelPlayedByItself();
      TimeUntilFirstHint = level ? level->TimeSpentInLevel : 0;
      AnyHintUsed = true;
    }
    if (hooks.showHintCount) hooks.showHintCount(HintCount());
    if (hooks.hintSound) hooks.hintSound();
  }
  if (LevelHintLoader::Instance) LevelHintLoader::Instance->ShowHint();
}
