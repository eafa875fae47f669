/*
 * Births, moves and draws particles. Each update hands the frame time to Simulate, which first
 * ages and moves the living and then has Emit add the new ones, so a newborn stays at its birth
 * position until the next step. DrawParticles only reads the result. Every random number comes
 * from one running state, so adding, removing or reordering the draws in Emit changes all
 * particles after it.
 */
#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/RenderBackend.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::OnCreate() {
  // Xorshift never leaves zero, so a seed of 0 becomes 1.
  state_ = settings.seed ? settings.seed : 1;
  if (playOnCreate) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

// The random state runs on rather than being reseeded, so a second Play gives a different burst.
void ParticleSystem::Play() {
  state_ = state_ ? state_ : 1;
  playing_ = true;
  playedFor_ = 0;
  emitCarry_ = 0;
  Emit(settings.burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitCarry_ = 0;
  if (clear) particles_.clear();
}

float ParticleSystem::Random01() {
  // xorshift32: small, fast and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is in [0, 1) and cannot round up to 1.
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int n) {
  const ParticleSettings& s = settings;
  Vec2 origin = Owner() ? Owner()->Position().xy() : Vec2{};
  for (int i = 0; i < n; ++i) {
    if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
    Particle p;
    // The spread is centred on the direction: 90 with a spread of 60 gives 60 to 120 degrees.
    float a = (s.directionDeg + RandomRange(-0.5f, 0.5f) * s.spreadDeg) * kDeg2Rad;
    float speed = RandomRange(s.speedMin, s.speedMax);
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    // The square root spreads births evenly over the disc; without it they would crowd the centre.
    // With radius 2, a draw of 0.25 lands at distance 1.
    float ra = RandomRange(0, 6.2831853f), rr = s.radius * std::sqrt(Random01());
    p.position = origin + Vec2{std::cos(ra) * rr, std::sin(ra) * rr};
    if (s.box.x > 0 || s.box.y > 0) p.position = origin + Vec2{RandomRange(-s.box.x, s.box.x), RandomRange(-s.box.y, s.box.y)};
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::fmax(1e-3f, RandomRange(s.lifetimeMin, s.lifetimeMax));
    p.sizeFactor = RandomRange(s.sizeJitterMin, 1);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  const ParticleSettings& s = settings;
  // Exponential damping gives the same slowdown whether a second is one step or many.
  float damping = s.drag > 0 ? std::exp(-s.drag * dt) : 1;
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + s.gravity * dt) * damping;
    p.position = p.position + p.velocity * dt;
    // Survivors slide down over the dead in place and keep their order; kept never passes i.
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  if (!playing_) return;
  float emitTime = dt;
  if (s.duration > 0) {
    // Only the part of the step inside the duration emits: with duration 1, 0.9 played and dt
    // 0.25, that is 0.1 seconds.
    emitTime = std::fmin(dt, s.duration - playedFor_);
    playedFor_ += dt;
    if (playedFor_ >= s.duration) playing_ = false;
  }
  if (emitTime > 0 && s.rate > 0) {
    // The fraction of a particle is carried over: 2.5 due births 2 and leaves 0.5, so low rates
    // still emit at high frame rates.
    emitCarry_ += s.rate * emitTime;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    Emit(n);
  }
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return LerpUnclamped(settings.startSize, settings.endSize, Clamp01(p.age / p.lifetime)) * p.sizeFactor;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  Color c = Lerp(settings.startColor, settings.endColor, p.age / p.lifetime);
  return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
}

void DrawParticles(const ParticleSystem& ps, RenderBackend& backend, Vec2 screen, Vec3 camPos, float halfHeight) {
  if (ps.Particles().empty()) return;
  TextureId tex;
  if (ps.sprite.kind == Sprite::Kind::Image)
    tex = backend.LoadImage(ps.sprite.imagePath);
  else
    tex = backend.MakeShape(ps.sprite.kind == Sprite::Kind::Shape ? ps.sprite.shape : ShapeDesc{ShapeKind::Disc, 32});
  // A view 600 pixels high with half-height 5 gives 60 pixels per unit.
  float pxPerUnit = halfHeight > 0 ? screen.y / (2 * halfHeight) : 1;
  for (const Particle& p : ps.Particles()) {
    Color c = ps.ColorOf(p);
    float size = ps.SizeOf(p) * pxPerUnit;
    if (c.a <= 0 || size <= 0) continue;
    Vec2 s = Camera::WorldToScreen({p.position.x, p.position.y, 0}, screen, camPos, halfHeight);
    // Turns y over for the backend: on a 600-pixel screen, 100 becomes 500.
    backend.DrawQuad(tex, {s.x, screen.y - s.y}, {size, size}, 0, c);
  }
}

}  // namespace engine
