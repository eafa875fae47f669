/*
 * Builds the wall's outline from its corner markers at creation and fades its sprite in once
 * started. OnCreate also looks up the sprite, which FadeIn relies on; without one the fade ends at
 * once.
 */
#include "board/Wall.h"

#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace {
Geometry::Point MarkerPoint(engine::SceneObject* marker) {
  // A missing marker puts its corner at the origin.
  return marker ? Geometry::Point(marker->Position()) : Geometry::Point(0.f, 0.f);
}
}  // namespace

void Wall::OnCreate() {
  if (!UpperLeftTransform || !UpperRightTransform || !LowerLeftTransform || !LowerRightTransform)
    engine::Log::Error("Wall " + Owner()->Name() + " is missing a corner marker");
  Rectangle = Geometry::Rectangle(MarkerPoint(UpperLeftTransform), MarkerPoint(UpperRightTransform),
                                  MarkerPoint(LowerLeftTransform), MarkerPoint(LowerRightTransform));
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void Wall::OnStart() { StartRoutine(FadeIn()); }

engine::Routine Wall::FadeIn() {
  engine::SpriteRenderer* sprite = _spriteRenderer;
  if (!sprite) co_return;
  const float duration = 0.2f;
  float remaining = duration;
  engine::Color target = sprite->color;
  engine::Color start = target.WithAlpha(0);
  while (remaining > 0) {
    sprite->color = engine::Lerp(start, target, (duration - remaining) / duration);
    remaining -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The loop ends before reaching the full colour: with 0.15 s frames it sets 0 and 75 percent,
  // then stops.
  sprite->color = target;
}
