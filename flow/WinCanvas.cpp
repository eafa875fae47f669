#include "flow/WinCanvas.h"

#include "engine/Engine.h"
#include "flow/SceneTransitionManager.h"

void WinCanvas::NextLevel() {
  auto* e = engine::Engine::Current();
  if (!e) return;
  engine::Scene* active = e->ActiveScene();
  int number = active ? active->BuildIndex() : -1;
  if (number + 1 < e->Scenes().Count())
    SceneTransitionManager::NextLevel();
  else
    e->LoadScene(0, engine::LoadSceneMode::Single);
}

void WinCanvas::SceneFadeInAlmostComplete() { SceneTransitionManager::SceneFadeInAlmostComplete(); }
void WinCanvas::SceneFadeInComplete() { SceneTransitionManager::SceneFadeInComplete(); }
