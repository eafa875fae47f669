/*
 * Picks where the win canvas leads: on through WinSequence while a scene follows the active one,
 * otherwise back to scene 0, loaded in Single mode.
 */
#include "flow/WinCanvas.h"

#include "engine/Engine.h"
#include "flow/BaseSceneController.h"
#include "flow/WinSequence.h"

void WinCanvas::NextLevel() {
  auto* e = engine::Engine::Current();
  if (!e) return;
  if (BaseSceneController::SceneAfter(e->ActiveScene()) >= 0)
    WinSequence::NextLevel();
  else
    e->LoadScene(0, engine::LoadSceneMode::Single);
}

void WinCanvas::SceneFadeInAlmostComplete() { WinSequence::SceneFadeInAlmostComplete(); }
void WinCanvas::SceneFadeInComplete() { WinSequence::SceneFadeInComplete(); }
