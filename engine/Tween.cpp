/*
 * Runs its own copy of the tween as a coroutine: apply the value, wait a frame, step by that
 * frame's time.
 */
#include "engine/Tween.h"

#include "engine/Engine.h"

namespace engine {

Routine RunTween(Tween tween, std::function<void(float)> apply) {
  while (!tween.Done()) {
    if (apply) apply(tween.Value());
    co_await Wait::NextFrame();
    Engine* e = Engine::Current();
    tween.Step(e ? e->DeltaTime() : 0);
  }
  tween.elapsed = tween.duration;
  if (apply) apply(tween.Value());
}

}  // namespace engine
