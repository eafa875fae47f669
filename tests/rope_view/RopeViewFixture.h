// An engine with the null backend, the rope-curve template and a component that
// runs test code in the frame-update step (after physics, before the curve draws).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/Engine.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "flow/BaseSceneController.h"
#include "flow/GameHooks.h"
#include "rope_view/BezierControlPoint.h"
#include "rope_view/BezierRope.h"
#include "rope_view/BezierRopeTemplate.h"
#include "rope_view/Hand.h"

namespace ropeview_test {

constexpr float kFrame = 1.0f / 60.0f;

/// Calls `onUpdate` in OnUpdate, as the board does when it moves a rope.
class Driver : public engine::Component {
 public:
  std::function<void()> onUpdate;
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
};

struct RopeViewTest : ::testing::Test {
  engine::Engine engine{Config()};

  static engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.backend = engine::EngineConfig::Backend::Null;
    return c;
  }

  void SetUp() override {
    // The views ask the game through hooks; wire them as the game does at start-up.
    InstallFlowHooks();
    engine.GetTemplates().Register("BezierRope", [](engine::SceneObject& root) { BuildBezierRopeTemplate(root); });
    Hand::SetHandsCount(0);
    BaseSceneController::IsHintTutorialActive = false;
  }
  void TearDown() override {
    Hand::SetHandsCount(0);
    BaseSceneController::IsHintTutorialActive = false;
  }

  BezierRope* MakeRope() {
    engine::SceneObject* obj = engine.Instantiate("BezierRope");
    return obj ? obj->GetComponent<BezierRope>() : nullptr;
  }

  /// Runs `f` in the next frame's update step, then finishes that frame.
  void InUpdate(std::function<void()> f) {
    Driver* d = engine.CreateObject("Driver")->AddComponent<Driver>();
    d->onUpdate = [d, f = std::move(f)] {
      f();
      d->onUpdate = nullptr;
    };
    engine.RunFrame(kFrame);
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }

  void PressKey(const std::string& key) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.key = key;
    engine.QueueInput(e);
    engine.RunFrame(kFrame);
    e.type = engine::InputEvent::Type::KeyUp;
    engine.QueueInput(e);
    engine.RunFrame(kFrame);
  }
};

/// Largest distance of the drawn points from the straight line through the rope's ends.
inline float MaxOffLine(const BezierRope& rope) {
  engine::Vec3 a = rope.ControlPoints[0]->Position(), b = rope.ControlPoints[1]->Position();
  engine::Vec2 dir = (b - a).xy();
  float len = dir.Length();
  float worst = 0;
  for (const auto& p : rope.GetLineRenderer()->positions) {
    engine::Vec2 ap = (p - a).xy();
    float off = len > 0 ? std::fabs(ap.x * dir.y - ap.y * dir.x) / len : ap.Length();
    worst = std::max(worst, off);
  }
  return worst;
}

}  // namespace ropeview_test
