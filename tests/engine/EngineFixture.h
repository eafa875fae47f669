// Shared bits of the engine core tests: an engine with the null backend and a
// component that writes every hook it hears into a shared list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

using Calls = std::vector<std::string>;

/// Records "tag:Hook" for each hook into a list owned by the test.
class Recorder : public engine::Component {
 public:
  Recorder(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
  void OnCreate() override { Add("Create"); }
  void OnEnable() override { Add("Enable"); }
  void OnDisable() override { Add("Disable"); }
  void OnStart() override { Add("Start"); }
  void OnUpdate() override { Add("Update"); }
  void OnLateUpdate() override { Add("LateUpdate"); }
  void OnFixedUpdate() override {
    if (recordFixed) Add("FixedUpdate");
  }
  void OnPostRender() override { Add("PostRender"); }
  void OnPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
  void OnDestroy() override { Add("Destroy"); }
  const std::string& Tag() const { return tag_; }
  /// Off where a test looks at frames of 1/60 s and the 50 Hz steps would only add noise.
  bool recordFixed = true;

 protected:
  void Add(const std::string& hook) { calls_->push_back(tag_ + ":" + hook); }

 private:
  Calls* calls_;
  std::string tag_;
};

/// Number of entries equal to s.
inline int CountOf(const Calls& calls, const std::string& s) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), s));
}

/// Entries that start with prefix, in order.
inline Calls Only(const Calls& calls, const std::string& prefix) {
  Calls out;
  for (auto& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

constexpr float kFrame = 1.0f / 60.0f;

/// An engine with the null backend, the default 540x960 screen and a call list.
struct EngineTest : ::testing::Test {
  Calls calls;  // outlives the engine, whose teardown still calls hooks
  engine::Engine engine;

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Recorder* AddRecorder(engine::SceneObject* o, const std::string& tag) {
    return o->AddComponent<Recorder>(&calls, tag);
  }
};

inline void ExpectNear(engine::Vec3 got, engine::Vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace enginetest
