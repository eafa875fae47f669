// A small particle emitter: particles born by a steady rate or a burst, each
// living a set time, flying at a random speed in a cone, pulled by gravity,
// and changing size and colour from birth to death. Particles live in world
// space, so moving the emitter leaves the ones already born where they are.
// Randomness comes from the emitter's own seed: a run is reproducible.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderers.h"

namespace engine {

class RenderBackend;

/// Emitter settings, with defaults that give a soft white puff.
struct ParticleSettings {
  /// Particles per second while playing.
  float rate = 0;
  /// Particles born at once when Play starts.
  int burst = 0;
  /// Seconds each particle lives, picked in [lifetimeMin, lifetimeMax].
  float lifetimeMin = 0.5f, lifetimeMax = 0.5f;
  /// World units per second, picked in [speedMin, speedMax].
  float speedMin = 1, speedMax = 1;
  /// Direction of the cone (degrees counter-clockwise from +x) and its full width.
  float directionDeg = 90, spreadDeg = 360;
  /// Birth position: a random point within this radius of the emitter, or,
  /// when box is not zero, within a rectangle of these half extents around it.
  float radius = 0;
  Vec2 box{0, 0};
  /// Size in world units at birth and at death, multiplied by a per-particle factor in [sizeJitterMin, 1].
  float startSize = 0.1f, endSize = 0;
  float sizeJitterMin = 1;
  /// Colour at birth and at death, linear over the life.
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  /// World units per second squared.
  Vec2 gravity{0, 0};
  /// Velocity damping per second.
  float drag = 0;
  /// Never more particles alive than this; births past it are dropped.
  int maxParticles = 256;
  /// Seconds of emission after Play; 0 emits until Stop.
  float duration = 0;
  std::uint32_t seed = 1;
};

/// A particle of the emitter, in world units.
struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float sizeFactor = 1;
};

/// Draws as one quad per particle with its sprite (a disc when none is set).
class ParticleSystem : public Renderer {
 public:
  ParticleSettings settings;
  /// The picture of each particle; tinted by the particle's colour times `color`.
  Sprite sprite;
  /// Starts emitting at creation.
  bool playOnCreate = false;

  /// Starts emitting (and fires the burst); playing already restarts the emission time.
  void Play();
  /// Stops emitting; particles alive keep flying unless clear is set.
  void Stop(bool clear = false);
  /// Births n particles now, whether playing or not.
  void Emit(int n);
  bool IsPlaying() const { return playing_; }
  /// Particles alive now.
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Advances every particle and the emission by dt seconds (OnUpdate does it each frame).
  void Simulate(float dt);
  /// Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  float Random01();
  float RandomRange(float a, float b) { return a + (b - a) * Random01(); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitCarry_ = 0;
  float playedFor_ = 0;
  std::uint32_t state_ = 1;
};

/// Draws the particles of one emitter through an orthographic view (screen
/// size in pixels, camera position, half-height in world units).
void DrawParticles(const ParticleSystem& ps, RenderBackend& backend, Vec2 screen, Vec3 camPos, float halfHeight);

}  // namespace engine
