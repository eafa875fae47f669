#include "flow/MultiSceneController.h"

#include "board/Circle.h"
#include "board/Pointer.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/FlowHooks.h"
#include "flow/PrefabManager.h"

void MultiSceneController::OnCreate() {
  if (BaseSceneController::Instance) {
    // Scenes announce themselves; the level controller swaps levels in and
    // switches other cameras off. Only scene 0's camera listens, and the engine
    // has no listeners of its own yet.
    BaseSceneController::LevelLoaded(this);
    FlowHooks::Call(FlowHooks::Get().reportScreen, GetScene() ? GetScene()->Name() : std::string());
  } else if (!IsNotLevel) {
    // A level started by itself brings in the interface and scene 2, where the list has them.
    auto& scenes = GetEngine().Scenes();
    for (int n : {1, 2})
      if (n < scenes.Count()) GetEngine().LoadScene(n, engine::LoadSceneMode::Additive);
  }
  TimeSpentInLevel = 0;
}

engine::SceneObject* MultiSceneController::StartBoard(engine::Scene* level) {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !level) return nullptr;
  engine::Template t = PrefabManager::GetPointerPrefab();
  engine::SceneObject* obj = t.Valid() ? e->Instantiate(t, level) : nullptr;
  Pointer* pointer = obj ? obj->GetComponentInChildren<Pointer>(true) : nullptr;
  if (!pointer) {
    engine::Log::Error("The pointer template is missing: the level cannot be played");
  } else {
    pointer->Init();
    pointer->IsGameReady = true;
  }
  // Only this level's circles: an outgoing level is already on its way out.
  for (auto* circle : e->FindObjectsOfType<Geometry::Circle>()) {
    if (circle->GetScene() != level) continue;
    circle->Init();
    circle->IsGameReady = true;
  }
  return obj;
}

void MultiSceneController::OnStart() {
  if (BaseSceneController::Instance || IsNotLevel) return;
  engine::Engine& e = GetEngine();
  StartBoard(GetScene());
  for (auto* cam : e.FindObjectsOfType<engine::Camera>())
    if (cam != SceneCamera) cam->Owner()->SetActive(false);
}

void MultiSceneController::OnUpdate() {
  if (!IsNotLevel) TimeSpentInLevel += engine::Time::DeltaTime();
}

void MultiSceneController::CopyCamera(engine::Camera& mainCamera) const { BaseSceneController::CopyCamera(*this, mainCamera); }
