// 2D physics world: bodies, circle colliders on named layers, spring and fixed
// joints, point and ray queries. Backed by Box2D (engine/box2d/Physics2D.cpp);
// nothing here exposes it, so game code and tests only see handles.
//
// Choices worth knowing:
// - A body's mass is what its definition says, whatever its colliders; a body
//   with no collider keeps that mass (and, being a point, does not spin).
// - Only colliders on dynamic bodies that are not triggers are solid. Every other
//   collider is a sensor: found by queries, never pushed around. The board's
//   pegs and grab areas are queried, not simulated.
// - Nothing sleeps: the game teleports kinematic bodies and expects the bodies
//   hung on them to follow at once.
// - Handles are never reused. An unknown or destroyed handle is ignored by the
//   setters and gives defaults from the getters.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// How a body moves: not at all, only where the game puts it, or under forces.
enum class BodyType { Static, Kinematic, Dynamic };

/// Settings of a new body.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Vec2 position;
  float angleDeg = 0;
  /// Mass in kg, used as is (colliders do not add to it).
  float mass = 1;
  float gravityScale = 1;
  /// Velocity damping per second.
  float linearDrag = 0;
  float angularDrag = 0.05f;
  Vec2 velocity;
  bool fixedRotation = false;
};

using BodyId = int;      ///< -1 = none
using ColliderId = int;  ///< -1 = none
using JointId = int;     ///< -1 = none

/// One simulated world; stepped by the engine at a fixed rate.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec2 gravity = {0, -9.81f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(Vec2 gravity);
  Vec2 Gravity() const;

  // Bodies.
  BodyId CreateBody(const BodyDef& def, void* userData);
  /// Also destroys the body's colliders and joints.
  void DestroyBody(BodyId body);
  bool HasBody(BodyId body) const;
  void* BodyUserData(BodyId body) const;
  void SetBodyType(BodyId body, BodyType type);
  BodyType Type(BodyId body) const;
  Vec2 Position(BodyId body) const;
  float AngleDeg(BodyId body) const;
  Vec2 Velocity(BodyId body) const;
  /// Teleport: no sweep, the velocity is kept.
  void SetTransform(BodyId body, Vec2 position, float angleDeg);
  void SetVelocity(BodyId body, Vec2 velocity);
  /// A force (newtons) on the body's centre for the next step only.
  void AddForce(BodyId body, Vec2 force);
  void SetMass(BodyId body, float mass);
  float Mass(BodyId body) const;
  void SetGravityScale(BodyId body, float scale);
  void SetDrag(BodyId body, float linearDrag, float angularDrag);

  // Colliders. A layer outside 0..31 counts as layer 0.
  ColliderId AddCircle(BodyId body, float radius, Vec2 offset, int layer, bool isTrigger, void* userData);
  void SetCircleRadius(ColliderId collider, float radius);
  void DestroyCollider(ColliderId collider);
  bool HasCollider(ColliderId collider) const;
  /// Grows whenever colliders leave the world (on their own or with their body).
  unsigned long long CollidersRemoved() const;

  // Joints.
  /// A spring pulling and pushing the anchors towards `distance` apart. The
  /// stiffness follows the bodies' masses (kept in step when they change). A
  /// frequency of 0 or less makes a rigid rod of that length instead.
  JointId AddSpringJoint(BodyId a, BodyId b, Vec2 localAnchorA, Vec2 localAnchorB, float distance,
                         float dampingRatio, float frequencyHz);
  void SetSpring(JointId joint, float distance, float dampingRatio, float frequencyHz);
  /// The distance last asked for (the solver works with at least 5 mm).
  float SpringDistance(JointId joint) const;
  /// Welds b to a where they are now.
  JointId AddFixedJoint(BodyId a, BodyId b);
  void DestroyJoint(JointId joint);
  bool HasJoint(JointId joint) const;

  /// One fixed step (the engine calls it at 50 Hz).
  void Step(float dt);

  // Queries see sensors and solid colliders alike.
  /// userData of every collider containing the point whose layer is in the mask,
  /// in the order the colliders were added.
  std::vector<void*> OverlapPoint(Vec2 p, uint32_t layerMask) const;
  /// First collider hit by a ray; a ray starting inside a collider hits it at distance 0.
  struct RayHit {
    void* userData = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
  };
  bool RayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask, RayHit& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Named physics layers: "Default" is 0; a name gets the next free number on
/// first use. Past 32 names, or for an empty name, -1 (and an empty mask).
int LayerFromName(const std::string& name);
uint32_t LayerMask(const std::string& name);
constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace engine
