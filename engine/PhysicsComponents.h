// Physics on scene objects: rigid bodies, circle colliders and joints over the
// engine's PhysicsWorld. Transforms written by the game teleport their bodies
// before the next step; dynamic bodies write their placement back after it.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Physics2D.h"

namespace engine {

class Engine;

/// The z angle of the rotation last turned into degrees (the conversion is an
/// arc tangent, and most teleports keep the rotation).
struct AngleMemo {
  float Degrees(const Quat& q);

 private:
  Quat q_;
  float degrees_ = 0;
  bool valid_ = false;
};

class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool fixedRotation = false;

  BodyId Id() const { return body_; }
  BodyType Type() const { return bodyType; }
  void SetBodyType(BodyType t);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  /// A force on the body for the next physics step only (a push).
  void AddForce(Vec2 f);
  void SetMass(float m);
  void SetGravityScale(float g);
  /// Creates the body now if it does not exist yet.
  BodyId EnsureBody();

  void OnCreate() override { EnsureBody(); }
  /// A switched-off body holds still (static) until it is switched on again.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsSync;
  BodyId body_ = -1;
  unsigned long long synced_ = ~0ull;
  AngleMemo angle_;
};

class CircleCollider2D : public Component {
 public:
  float radius = 0.5f;
  Vec2 offset;
  bool isTrigger = false;

  float Radius() const { return radius; }
  void SetRadius(float r);
  /// The rigid body on its own object that carries it, or null for a static
  /// collider (which follows its transform, parents included).
  Rigidbody2D* Body() const { return rb_.get(); }

  /// Only a collider that is switched on is in the world (and found by queries).
  /// Changes to radius, offset, trigger flag, the object's layer or scale made
  /// after creation are picked up before the next step or query.
  void OnCreate() override {}
  void OnEnable() override { Ensure(); }
  void OnDisable() override { Release(); }
  void OnDestroy() override { Release(); }
  void Ensure();

 private:
  friend struct PhysicsSync;
  void Release();
  /// Re-applies settings that changed since the collider was added.
  void Refresh();
  bool RigidBodyCame();
  /// The world no longer has it (it went with its rigid body).
  bool Gone();
  ColliderId collider_ = -1;
  BodyId ownBody_ = -1;  // static body when no rigid body carries it
  Ref<Rigidbody2D> rb_;
  // The object's components when it was last seen without a rigid body.
  unsigned long long noBodyAt_ = ~0ull;
  unsigned long long removalsSeen_ = ~0ull;
  unsigned long long synced_ = ~0ull;
  AngleMemo angle_;
  float appliedRadius_ = 0;
  Vec2 appliedOffset_;
  int appliedLayer_ = 0;
  bool appliedTrigger_ = false;
};

/// A spring from this object's body to connectedBody (distance, damping ratio, frequency).
class SpringJoint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor, connectedAnchor;
  float distance = 1;
  float dampingRatio = 0;
  float frequency = 1;

  void SetDistance(float d);
  void SetSpring(float d, float damping, float freq);
  /// Hangs the spring on another body (null leaves it unconnected).
  void Connect(Rigidbody2D* body);
  JointId Id() const { return joint_; }
  bool Ensure();
  void OnDestroy() override;

 private:
  JointId joint_ = -1;
};

/// Welds this object's body to connectedBody where they are when first stepped.
class FixedJoint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  bool Ensure();
  void OnDestroy() override;

 private:
  JointId joint_ = -1;
};

/// Queries over the running engine's world.
class Physics2D {
 public:
  /// Every collider containing p on a layer of the mask, after syncing moved transforms.
  static std::vector<CircleCollider2D*> OverlapPointAll(Vec2 p, uint32_t layerMask = kAllLayers);
  static CircleCollider2D* Raycast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask = kAllLayers);
};

/// Called by the engine around each physics step.
struct PhysicsSync {
  static void BeforeStep(Engine& e);
  static void AfterStep(Engine& e);
  /// Teleports bodies whose transforms the game moved.
  static void SyncTransforms(Engine& e);
};

}  // namespace engine
