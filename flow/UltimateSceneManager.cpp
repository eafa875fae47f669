/*
 * Static calls look up the current engine and do nothing without one. Unloading by number resolves
 * the scene first, then takes the same path as unloading by pointer.
 */
#include "flow/UltimateSceneManager.h"

#include "engine/Engine.h"

void UltimateSceneManager::OnCreate() { Instance = this; }

void UltimateSceneManager::LoadUIScene() {
  if (auto* e = engine::Engine::Current()) e->LoadScene(kInterfaceScene, engine::LoadSceneMode::Additive);
}

void UltimateSceneManager::LoadLevel(int levelBuildIndex) {
  if (auto* e = engine::Engine::Current()) e->LoadScene(levelBuildIndex, engine::LoadSceneMode::Additive);
}

void UltimateSceneManager::UnloadLevel(int levelBuildIndex) {
  if (auto* e = engine::Engine::Current()) UnloadScene(e->SceneByNumber(levelBuildIndex));
}

void UltimateSceneManager::UnloadScene(engine::Scene* scene) {
  auto* e = engine::Engine::Current();
  if (!e || !scene) return;
  // The routine needs a live component to run on; without an instance the engine is asked directly
  // and the operation is not followed.
  if (Instance)
    Instance->StartRoutine(Instance->UnloadRoutine(scene));
  else
    e->UnloadSceneAsync(scene);
}

engine::Routine UltimateSceneManager::UnloadRoutine(engine::Scene* scene) {
  engine::AsyncOp op = GetEngine().UnloadSceneAsync(scene);
  // A plain loop: a capturing lambda handed to a co_await is destroyed twice by g++ 12.
  while (!op->isDone) co_await engine::Wait::NextFrame();
}
