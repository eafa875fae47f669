// Small helpers placed in scenes: Follower keeps its object on a target's
// position; TransparentFollower keeps a drawn image in its parent's colour, so
// it fades in and out with the parent. Interface images (the toolkit's
// graphics) and board sprites both follow.
#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Renderer;
class SceneObject;
class UIGraphic;
}  // namespace engine

class Follower : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Target;
  /// After every frame update, so it sees where the target ended up.
  void OnLateUpdate() override;
};

class TransparentFollower : public engine::Component {
 public:
  /// Seconds its own image stays hidden after creation (the parent settles first).
  static constexpr float kShowDelay = 0.05f;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Routine ShowLater();
  void SetShown(bool shown);
  engine::Ref<engine::UIGraphic> _parentImage;
  engine::Ref<engine::UIGraphic> _selfImage;
  engine::Ref<engine::Renderer> _parentSprite;
  engine::Ref<engine::Renderer> _selfSprite;
};
