// The particle emitter: bursts and steady rates, lifetimes, gravity, size and
// colour over life, stopping, the cap and reproducible runs.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Particles : ::testing::Test {
  engine::Engine engine{};
  // Returns an idle emitter: nothing is born until the caller uses Play, so the settings are in
  // place before the first burst.
  engine::ParticleSystem* Make(engine::ParticleSettings s, engine::Vec3 at = {}) {
    engine::SceneObject* o = engine.CreateObject("Emitter");
    o->SetPosition(at);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->settings = s;
    return ps;
  }
};

TEST_F(Particles, BurstAndRateBirthAndLifetimeEnds) {
  engine::ParticleSettings s;
  s.burst = 5;
  s.rate = 30;
  s.lifetimeMin = s.lifetimeMax = 0.5f;
  auto* ps = Make(s);
  EXPECT_EQ(ps->ParticleCount(), 0) << "nothing before Play";
  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 5) << "the burst comes at once";
  // Time now stands at 0.1 s. The next steps bring it to 0.45 s, just short of the burst's 0.5 s
  // life, and then to 0.55 s, when the five are gone but the three later ones still live.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 8) << "30 per second adds 3 in a tenth";
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  ps->Simulate(0.35f);
  EXPECT_EQ(ps->ParticleCount(), 8) << "stopping lets the living finish";
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 3) << "the burst died at 0.5 s";
  // At 0.65 s even a particle born at 0.1 s is past its end at 0.6 s.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, FlyInTheConeFallUnderGravityAndFadeOverLife) {
  engine::ParticleSettings s;
  s.burst = 20;
  // Equal minimum and maximum, with no spread, take chance out of the flight, so exact positions
  // can be expected.
  s.speedMin = s.speedMax = 2;
  s.directionDeg = 0;
  s.spreadDeg = 0;
  s.gravity = {0, -10};
  s.lifetimeMin = s.lifetimeMax = 1;
  s.startSize = 0.4f;
  s.endSize = 0;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  auto* ps = Make(s, {3, 4, 0});
  ps->Play();
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);  // half a second through the engine's own update
  ASSERT_EQ(ps->ParticleCount(), 20);
  for (const auto& p : ps->Particles()) {
    EXPECT_NEAR(p.position.x, 3 + 2 * 0.5f, 1e-3f);
    // The fall is 10 * 0.5² / 2 = 1.25, which puts y near 2.75. The bound of 3 leaves room for the
    // error of stepping frame by frame.
    EXPECT_LT(p.position.y, 4 - 1) << "about g t^2 / 2 below the emitter";
    // Half of a one-second life has passed, so size and colour are midway: 0.4 to 0 gives 0.2.
    EXPECT_NEAR(ps->SizeOf(p), 0.2f, 1e-3f);
    engine::Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  }
}

TEST_F(Particles, LiveInWorldSpaceRespectTheCapAndTheDuration) {
  engine::ParticleSettings s;
  s.rate = 1000;
  s.maxParticles = 10;
  s.lifetimeMin = s.lifetimeMax = 5;
  s.speedMin = s.speedMax = 0;
  s.duration = 0.05f;
  auto* ps = Make(s);
  ps->Play();
  // A rate of 1000 asks for 20 births in this step, so the cap of 10 is filled before the emitter
  // moves. With zero speed those ten must remain at the origin.
  ps->Simulate(0.02f);
  ps->Owner()->SetPosition({5, 5, 0});
  ps->Simulate(0.02f);
  EXPECT_EQ(ps->ParticleCount(), 10) << "never more than the cap";
  EXPECT_EQ(ps->Particles().front().position, engine::Vec2(0, 0)) << "born particles stay put when the emitter moves";
  // This brings the total to 0.06 s, past the duration of 0.05 s, while the particles have almost
  // 5 s left to live.
  ps->Simulate(0.02f);
  EXPECT_FALSE(ps->IsPlaying()) << "emission ends after its duration";
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0) << "a clearing stop removes the living";
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  engine::ParticleSettings s;
  s.burst = 8;
  s.speedMin = 0.5f;
  s.speedMax = 3;
  s.radius = 0.3f;
  s.seed = 42;
  auto* a = Make(s);
  auto* b = Make(s);
  a->Play();
  b->Play();
  ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
  bool spread = false;
  for (int i = 0; i < a->ParticleCount(); ++i) {
    EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    // Comparing with the first particle guards the equality above, which would also hold if the
    // seed had no effect and all velocities were the same.
    spread = spread || !(a->Particles()[i].velocity == a->Particles()[0].velocity);
  }
  EXPECT_TRUE(spread) << "speeds and directions vary between particles";
}

}  // namespace
