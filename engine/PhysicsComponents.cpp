/*
 * Ties scene components to the physics world: bodies, circle colliders and joints are created from
 * component fields when first needed, then kept in step. Before a step, changed transforms are
 * pushed into the world and pending joints are made; after it, dynamic bodies write their pose
 * back to their objects. Bodies remember the transform version they last matched, so that
 * write-back is not mistaken for a move by the game. Queries do the same push first and so see
 * moves made since the last step. The order is BeforeStep, the world's step, AfterStep.
 */
#include "engine/PhysicsComponents.h"

#include <cstring>

#include "engine/Engine.h"

namespace engine {

namespace {
PhysicsWorld& World(const Component* c) { return c->GetEngine().Physics(); }
}  // namespace

// Converts again only when the quaternion's bytes differ from the last ones. Comparing bytes is
// strict: 0 and -0 count as different, which costs one more conversion and nothing else.
float AngleMemo::Degrees(const Quat& q) {
  if (!valid_ || std::memcmp(&q, &q_, sizeof q) != 0) {
    q_ = q;
    degrees_ = q.ZDegrees();
    valid_ = true;
  }
  return degrees_;
}

// May be called by a collider or joint before the first sync, so the body exists whichever
// component asks first. Recording the transform version here spares the new body a teleport to
// where it already is.
BodyId Rigidbody2D::EnsureBody() {
  if (body_ >= 0) return body_;
  BodyDef d;
  d.type = bodyType;
  d.position = Owner()->Position().xy();
  d.angleDeg = Owner()->Rotation().ZDegrees();
  d.mass = mass;
  d.gravityScale = gravityScale;
  d.linearDrag = linearDrag;
  d.angularDrag = angularDrag;
  d.fixedRotation = fixedRotation;
  body_ = World(this).CreateBody(d, this);
  synced_ = Owner()->TransformVersion();
  return body_;
}

void Rigidbody2D::OnEnable() {
  if (body_ >= 0) World(this).SetBodyType(body_, bodyType);
}

// The body turns static instead of being destroyed, so its handle, colliders and joints survive
// until OnEnable restores the type.
void Rigidbody2D::OnDisable() {
  if (body_ >= 0) World(this).SetBodyType(body_, BodyType::Static);
}

void Rigidbody2D::OnDestroy() {
  // The world destroys the body's colliders and joints with it; a circle collider finds out
  // through Gone().
  if (body_ >= 0) World(this).DestroyBody(body_);
  body_ = -1;
}

void Rigidbody2D::SetBodyType(BodyType t) {
  bodyType = t;
  // While disabled only the field changes, since the body must stay static; OnEnable applies the
  // new type.
  if (body_ >= 0 && IsActiveAndEnabled()) World(this).SetBodyType(body_, t);
}
Vec2 Rigidbody2D::Velocity() const { return body_ >= 0 ? World(this).Velocity(body_) : Vec2{}; }
void Rigidbody2D::AddForce(Vec2 f) {
  if (EnsureBody() >= 0) World(this).AddForce(body_, f);
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_ >= 0) World(this).SetVelocity(body_, v);
}
void Rigidbody2D::SetMass(float m) {
  mass = m;
  if (body_ >= 0) World(this).SetMass(body_, m);
}
void Rigidbody2D::SetGravityScale(float g) {
  gravityScale = g;
  if (body_ >= 0) World(this).SetGravityScale(body_, g);
}

void CircleCollider2D::Ensure() {
  if (collider_ >= 0) return;
  BodyId body;
  Rigidbody2D* rb = GetComponent<Rigidbody2D>();
  if (rb) {
    rb_ = rb;
    body = rb->EnsureBody();
  } else {
    // A collider without its own rigid body is static and follows its transform.
    rb_ = nullptr;
    BodyDef d;
    d.type = BodyType::Static;
    d.position = Owner()->Position().xy();
    d.angleDeg = Owner()->Rotation().ZDegrees();
    // No user data, as no Rigidbody2D stands behind this body.
    ownBody_ = World(this).CreateBody(d, nullptr);
    body = ownBody_;
    synced_ = Owner()->TransformVersion();
  }
  // Only the x scale counts: a radius of 0.5 under an x scale of 2 becomes 1. The applied values
  // are kept so that Refresh can tell what changed.
  appliedRadius_ = radius * Owner()->LossyScale().x;
  appliedOffset_ = offset;
  appliedLayer_ = Owner()->Layer();
  appliedTrigger_ = isTrigger;
  collider_ = World(this).AddCircle(body, appliedRadius_, appliedOffset_, appliedLayer_, appliedTrigger_, this);
}

void CircleCollider2D::Refresh() {
  if (collider_ < 0) return;
  // Rebuilt when it went with its rigid body, when a rigid body came since, or
  // when a setting the world cannot change in place did.
  bool rebuild = Gone() || (!rb_ && RigidBodyCame()) || !(offset == appliedOffset_) ||
                 isTrigger != appliedTrigger_ || Owner()->Layer() != appliedLayer_;
  if (rebuild) {
    Release();
    Ensure();
    return;
  }
  // A new radius or scale is set in place, so the collider keeps its handle.
  float r = radius * Owner()->LossyScale().x;
  if (r != appliedRadius_) {
    appliedRadius_ = r;
    World(this).SetCircleRadius(collider_, r);
  }
}

bool CircleCollider2D::Gone() {
  // Asked again only when some collider left the world since the last answer.
  PhysicsWorld& w = World(this);
  if (w.CollidersRemoved() == removalsSeen_) return false;
  removalsSeen_ = w.CollidersRemoved();
  // Handles are never reused, so an unknown one can only mean that this collider was destroyed.
  return !w.HasCollider(collider_);
}

bool CircleCollider2D::RigidBodyCame() {
  // Looked for again only when the object's components changed.
  unsigned long long v = Owner()->ComponentsVersion();
  if (v == noBodyAt_) return false;
  if (GetComponent<Rigidbody2D>()) return true;
  noBodyAt_ = v;
  return false;
}

void CircleCollider2D::SetRadius(float r) {
  radius = r;
  Refresh();
}

// Also runs when the collider already went with its body, because the world ignores destroyed
// handles. Setting the ids to -1 is what lets Ensure build again.
void CircleCollider2D::Release() {
  if (collider_ >= 0) World(this).DestroyCollider(collider_);
  if (ownBody_ >= 0) World(this).DestroyBody(ownBody_);
  collider_ = ownBody_ = -1;
  rb_ = nullptr;
}

// Returns false while either body is missing; BeforeStep asks again each step, so the joint
// appears once both are there.
bool SpringJoint2D::Ensure() {
  if (joint_ >= 0) return true;
  auto* rb = GetComponent<Rigidbody2D>();
  if (!rb || !connectedBody) return false;
  joint_ = World(this).AddSpringJoint(rb->EnsureBody(), connectedBody->EnsureBody(), anchor, connectedAnchor, distance,
                                      dampingRatio, frequency);
  return joint_ >= 0;
}
void SpringJoint2D::SetDistance(float d) { SetSpring(d, dampingRatio, frequency); }
void SpringJoint2D::SetSpring(float d, float damping, float freq) {
  // Stored even without a joint, because Ensure creates it from these fields.
  distance = d;
  dampingRatio = damping;
  frequency = freq;
  if (joint_ >= 0) World(this).SetSpring(joint_, d, damping, freq);
}
void SpringJoint2D::Connect(Rigidbody2D* body) {
  // The old joint must go first, as Ensure returns early while one exists. A null body therefore
  // just disconnects.
  if (joint_ >= 0) World(this).DestroyJoint(joint_);
  joint_ = -1;
  connectedBody = body;
  Ensure();
}
void SpringJoint2D::OnDestroy() {
  if (joint_ >= 0) World(this).DestroyJoint(joint_);
  joint_ = -1;
}

bool FixedJoint2D::Ensure() {
  if (joint_ >= 0) return true;
  auto* rb = GetComponent<Rigidbody2D>();
  if (!rb || !connectedBody) return false;
  // The weld takes the bodies' poses at this moment, which is why BeforeStep syncs transforms
  // before making joints.
  joint_ = World(this).AddFixedJoint(rb->EnsureBody(), connectedBody->EnsureBody());
  return joint_ >= 0;
}
void FixedJoint2D::OnDestroy() {
  if (joint_ >= 0) World(this).DestroyJoint(joint_);
  joint_ = -1;
}

void PhysicsSync::SyncTransforms(Engine& e) {
  auto& w = e.Physics();
  for (auto* rb : e.FindObjectsOfType<Rigidbody2D>()) {
    rb->EnsureBody();
    auto v = rb->Owner()->TransformVersion();
    if (v != rb->synced_) {
      w.SetTransform(rb->body_, rb->Owner()->Position().xy(), rb->angle_.Degrees(rb->Owner()->Rotation()));
      rb->synced_ = v;
    }
  }
  for (auto* c : e.FindObjectsOfType<CircleCollider2D>()) {
    c->Ensure();
    c->Refresh();
    // Read after Refresh, which may have replaced or dropped the own body. A collider on a rigid
    // body moves with that body and needs no push.
    if (c->ownBody_ < 0) continue;
    auto v = c->Owner()->TransformVersion();
    if (v != c->synced_) {
      w.SetTransform(c->ownBody_, c->Owner()->Position().xy(), c->angle_.Degrees(c->Owner()->Rotation()));
      c->synced_ = v;
    }
  }
}

void PhysicsSync::BeforeStep(Engine& e) {
  SyncTransforms(e);
  for (auto* j : e.FindObjectsOfType<SpringJoint2D>()) j->Ensure();
  for (auto* j : e.FindObjectsOfType<FixedJoint2D>()) j->Ensure();
}

void PhysicsSync::AfterStep(Engine& e) {
  auto& w = e.Physics();
  for (auto* rb : e.FindObjectsOfType<Rigidbody2D>()) {
    // Static and kinematic bodies are placed by the game, so nothing is read back from them. The
    // world's type is asked, not the field, because a disabled dynamic body is static there.
    if (rb->body_ < 0 || w.Type(rb->body_) != BodyType::Dynamic) continue;
    auto* o = rb->Owner();
    Vec2 p = w.Position(rb->body_);
    // The world has no depth, so the object keeps its own z.
    o->SetPosition({p.x, p.y, o->Position().z});
    if (!rb->fixedRotation) o->SetRotation(Quat::Euler(0, 0, w.AngleDeg(rb->body_)));
    // Taken after the writes above; an earlier version would make the next sync teleport the body
    // to the pose it just reported.
    rb->synced_ = o->TransformVersion();
  }
}

std::vector<CircleCollider2D*> Physics2D::OverlapPointAll(Vec2 p, uint32_t layerMask) {
  std::vector<CircleCollider2D*> out;
  auto* e = Engine::Current();
  if (!e) return out;
  PhysicsSync::SyncTransforms(*e);
  // The cast holds because Ensure passes a CircleCollider2D pointer as the collider's user data; a
  // collider added with another type would break it here and in Raycast.
  for (void* u : e->Physics().OverlapPoint(p, layerMask))
    if (u) out.push_back(static_cast<CircleCollider2D*>(u));
  return out;
}

CircleCollider2D* Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask) {
  auto* e = Engine::Current();
  if (!e) return nullptr;
  PhysicsSync::SyncTransforms(*e);
  PhysicsWorld::RayHit hit;
  if (!e->Physics().RayCast(origin, direction, maxDistance, layerMask, hit)) return nullptr;
  return static_cast<CircleCollider2D*>(hit.userData);
}

}  // namespace engine
