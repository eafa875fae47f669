// PhysicsWorld on Box2D 2.4. Our handles map to Box2D objects through ordered
// maps, so ids are never reused and iteration (and thus every query) is
// deterministic. Box2D's own mass computation is overridden after every change
// to a body's colliders or type: the game sets masses, not densities.
#include "engine/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstring>
#include <map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Box2D times each part of every step for b2World::GetProfile, which the game
// never reads: on Linux each of those timers reads the wall clock, seven times
// per island, and every rope piece is an island of its own (a tenth of a whole
// level-60 frame). These definitions take the place of the library's own (the
// shared library calls them through its symbol table, and with a static one its
// timer file is then never linked in); nothing in the simulation reads them.
// Other systems keep Box2D's (in the browser its timer is already empty).
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
#endif

namespace engine {
namespace {

// Box2D filter bits are 16 wide, our layers 32: layers are checked here instead,
// and every solid collider touches every other.
bool InMask(int layer, uint32_t mask) { return (mask & (1u << layer)) != 0; }

// Dynamic leaves the switch for the final return, which also catches a value outside the enum.
b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

BodyType FromB2(b2BodyType t) {
  if (t == b2_staticBody) return BodyType::Static;
  if (t == b2_kinematicBody) return BodyType::Kinematic;
  return BodyType::Dynamic;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D refuses zero mass on a dynamic body (it silently uses 1).
constexpr float kMinMass = 1e-4f;
// Rays longer than this are cut: Box2D's ray maths needs finite ends.
constexpr float kMaxRay = 1e6f;
// A spring's upper limit, far beyond any board.
constexpr float kLongSpring = 1e5f;

}  // namespace

struct PhysicsWorld::Impl {
  struct Body {
    b2Body* body = nullptr;
    float mass = 1;
    void* userData = nullptr;
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
    // The last teleport asked for, and whether the one before asked for the same.
    b2Vec2 teleportedTo{0, 0};
    float teleportedAngle = 0;
    bool teleported = false, teleportRepeated = false;
  };
  struct Collider {
    BodyId body = -1;
    // Replaced by SetCircleRadius, so a copy of this pointer does not outlive a resize.
    b2Fixture* fixture = nullptr;
    float radius = 0;
    Vec2 offset;
    int layer = 0;
    bool trigger = false;
    void* userData = nullptr;
  };
  struct Joint {
    b2Joint* joint = nullptr;
    BodyId a = -1, b = -1;
    // Guards the cast to b2DistanceJoint in RefreshSpring, since fixed joints live in the same
    // map.
    bool spring = false;
    // The settings as requested; stiffness and damping are worked out from them again when a mass
    // changes.
    float distance = 0, dampingRatio = 0, frequency = 0;
  };

  b2World world;
  // A type change touches the broad phase without telling the world to look for
  // new contacts at the next step; until then every teleport goes through, as
  // any teleport does tell it.
  bool typeChangedSinceStep = false;
  std::map<int, Body> bodies;
  std::map<int, Collider> colliders;
  std::map<int, Joint> joints;
  int nextId = 1;
  unsigned long long collidersRemoved = 0;

  // With sleeping off, a change of gravity, gravity scale or spring acts on the next step without
  // waking bodies first.
  explicit Impl(Vec2 gravity) : world(ToB2(gravity)) { world.SetAllowSleeping(false); }

  Body* FindBody(BodyId id) {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }
  const Body* FindBody(BodyId id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }

  void MakeFixture(ColliderId id, Collider& c) {
    Body& owner = bodies.at(c.body);
    owner.teleportRepeated = false;
    b2Body* body = owner.body;
    b2CircleShape shape;
    shape.m_radius = c.radius;
    shape.m_p = ToB2(c.offset);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 0;  // the mass comes from ApplyMass
    fd.isSensor = c.trigger || body->GetType() != b2_dynamicBody;
    fd.userData.pointer = static_cast<uintptr_t>(id);
    c.fixture = body->CreateFixture(&fd);
  }

  // Our mass at the body's origin; the inertia is that of its circles sharing
  // the mass by area, and zero (no spin) with no circle.
  void ApplyMass(BodyId id) {
    Body& b = bodies.at(id);
    if (b.body->GetType() == b2_dynamicBody) {
      float area = 0, inertia = 0;
      // Squared radii stand in for areas, as pi cancels out in the shares. With mass 2 and two
      // circles of radius 1 at (1, 0) and (-1, 0), area is 2, each share is 1, and each circle
      // adds 1 * (0.5 + 1), so the inertia is 3.
      for (ColliderId cid : b.colliders) area += colliders.at(cid).radius * colliders.at(cid).radius;
      for (ColliderId cid : b.colliders) {
        const Collider& c = colliders.at(cid);
        // Circles that all have radius 0 would make the share a division by zero.
        if (area <= 0) break;
        float share = b.mass * c.radius * c.radius / area;
        inertia += share * (0.5f * c.radius * c.radius + c.offset.x * c.offset.x + c.offset.y * c.offset.y);
      }
      b2MassData md;
      md.mass = b.mass;
      // The centre of mass stays at the origin even when the circles are offset, so the body turns
      // about its own position.
      md.center = b2Vec2(0, 0);
      md.I = inertia;
      b.body->SetMassData(&md);
    }
    // Runs for static and kinematic bodies too, because their springs may have been tuned while
    // the body was dynamic.
    for (JointId jid : b.joints) RefreshSpring(joints.at(jid));
  }

  // Stiffness and damping depend on both masses (b2LinearStiffness uses the
  // dynamic one alone when the other is static or kinematic), so this runs
  // whenever a mass or a body type changes.
  void RefreshSpring(Joint& j) {
    if (!j.spring) return;
    auto* dj = static_cast<b2DistanceJoint*>(j.joint);
    // A frequency of zero or less makes a rigid rod: no stiffness, and equal lower and upper
    // limits.
    bool rigid = j.frequency <= 0;
    float stiffness = 0, damping = 0;
    if (!rigid) b2LinearStiffness(stiffness, damping, j.frequency, j.dampingRatio, dj->GetBodyA(), dj->GetBodyB());
    dj->SetStiffness(stiffness);
    dj->SetDamping(damping);
    dj->SetLength(j.distance);
    // SetMinLength clamps to the current upper limit, so that limit is widened first. Going from a
    // rigid 2 to a rigid 5 without this line would leave the minimum at 2.
    dj->SetMaxLength(kLongSpring);
    dj->SetMinLength(rigid ? j.distance : 0.f);
    dj->SetMaxLength(rigid ? j.distance : kLongSpring);
  }

  void DropJointFromBody(BodyId body, JointId joint) {
    if (Body* b = FindBody(body)) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), joint), b->joints.end());
  }

  // Calls f(id, collider) for every collider holding p on a layer in the mask, by id.
  template <typename F>
  void ForEachAt(Vec2 p, uint32_t mask, F&& f) const {
    struct Cb : b2QueryCallback {
      b2Vec2 p;
      std::vector<int> ids;
      bool ReportFixture(b2Fixture* fx) override {
        if (fx->TestPoint(p)) ids.push_back(static_cast<int>(fx->GetUserData().pointer));
        // True keeps the query going, so overlapping colliders are all gathered.
        return true;
      }
    } cb;
    cb.p = ToB2(p);
    // The broad phase takes a box, so the point gets a tiny margin; TestPoint has already the
    // final word on what really holds it.
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound = b2Vec2(p.x + 1e-4f, p.y + 1e-4f);
    world.QueryAABB(&cb, box);
    // The broad phase reports in tree order, which depends on how the tree was built. Sorting by
    // id gives creation order, and a resized circle keeps its place because it keeps its id.
    std::sort(cb.ids.begin(), cb.ids.end());
    for (int id : cb.ids) {
      const Collider& c = colliders.at(id);
      if (InMask(c.layer, mask)) f(id, c);
    }
  }
};

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }
Vec2 PhysicsWorld::Gravity() const { return FromB2(impl_->world.GetGravity()); }

// ---- Bodies ----

BodyId PhysicsWorld::CreateBody(const BodyDef& def, void* userData) {
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(def.position);
  bd.angle = def.angleDeg * kDeg2Rad;
  bd.linearVelocity = ToB2(def.velocity);
  bd.linearDamping = std::max(0.f, def.linearDrag);
  bd.angularDamping = std::max(0.f, def.angularDrag);
  bd.gravityScale = def.gravityScale;
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = false;
  BodyId id = impl_->nextId++;
  bd.userData.pointer = static_cast<uintptr_t>(id);
  // The record goes into the map before ApplyMass, which looks the body up by id.
  Impl::Body& b = impl_->bodies[id];
  b.body = impl_->world.CreateBody(&bd);
  b.mass = std::max(kMinMass, def.mass);
  b.userData = userData;
  impl_->ApplyMass(id);
  return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl::Body* b = impl_->FindBody(id);
  if (!b) return;
  for (JointId jid : b->joints) {
    const Impl::Joint& j = impl_->joints.at(jid);
    BodyId other = j.a == id ? j.b : j.a;
    impl_->DropJointFromBody(other, jid);
    impl_->joints.erase(jid);
  }
  for (ColliderId cid : b->colliders) impl_->colliders.erase(cid);
  if (!b->colliders.empty()) ++impl_->collidersRemoved;
  impl_->world.DestroyBody(b->body);  // takes its fixtures and joints with it
  impl_->bodies.erase(id);
}

bool PhysicsWorld::HasBody(BodyId id) const { return impl_->FindBody(id) != nullptr; }

void* PhysicsWorld::BodyUserData(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? b->userData : nullptr;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
  Impl::Body* b = impl_->FindBody(id);
  if (!b || b->body->GetType() == ToB2(type)) return;
  b->body->SetType(ToB2(type));
  b->teleportRepeated = false;
  impl_->typeChangedSinceStep = true;
  for (ColliderId cid : b->colliders) {
    const Impl::Collider& c = impl_->colliders.at(cid);
    c.fixture->SetSensor(c.trigger || type != BodyType::Dynamic);
  }
  impl_->ApplyMass(id);
  b->body->SetAwake(true);
}

// An unknown id reads as Static, and the getters below answer with zero values; HasBody tells the
// cases apart.
BodyType PhysicsWorld::Type(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? FromB2(b->body->GetType()) : BodyType::Static;
}

Vec2 PhysicsWorld::Position(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? FromB2(b->body->GetPosition()) : Vec2{};
}

float PhysicsWorld::AngleDeg(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? b->body->GetAngle() * kRad2Deg : 0.f;
}

Vec2 PhysicsWorld::Velocity(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? FromB2(b->body->GetLinearVelocity()) : Vec2{};
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// The game re-teleports every collider whose object was written, and a peg's
// object is written every frame whether it moved or not. A static body that the
// same pose was already asked for twice in a row is left alone: it is there to
// the bit, the first repeat settled its broad-phase box (a teleport after a long
// move shrinks it), and so a further one would change nothing at all.
void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angleDeg) {
  Impl::Body* b = impl_->FindBody(id);
  if (!b) return;
  const b2Vec2 p = ToB2(position);
  const float a = angleDeg * kDeg2Rad;
  b2Body* body = b->body;
  const bool same = b->teleported && SameBits(p, b->teleportedTo) && SameBits(a, b->teleportedAngle);
  if (same && b->teleportRepeated && !impl_->typeChangedSinceStep && body->GetType() == b2_staticBody) {
    const b2Transform& xf = body->GetTransform();
    // The rotation is always made from the angle, so equal angles mean equal rotations.
    if (SameBits(xf.p, p) && SameBits(body->GetAngle(), a) &&
        SameBits(body->GetWorldCenter(), b2Mul(xf, body->GetLocalCenter())))
      return;
  }
  body->SetTransform(p, a);
  b->teleported = true;
  b->teleportRepeated = same;
  b->teleportedTo = p;
  b->teleportedAngle = a;
}

// Forces add up until the next Step, which uses and clears them. Box2D ignores them on bodies that
// are not dynamic.
void PhysicsWorld::AddForce(BodyId id, Vec2 force) {
  if (Impl::Body* b = impl_->FindBody(id)) b->body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
  if (Impl::Body* b = impl_->FindBody(id)) b->body->SetLinearVelocity(ToB2(velocity));
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  Impl::Body* b = impl_->FindBody(id);
  if (!b) return;
  b->mass = std::max(kMinMass, mass);
  // Passing through ApplyMass keeps the inertia and the attached springs in line with the new
  // mass.
  impl_->ApplyMass(id);
}

// Gives the stored mass, so a static body still reports its own where Box2D would report zero.
float PhysicsWorld::Mass(BodyId id) const {
  const Impl::Body* b = impl_->FindBody(id);
  return b ? b->mass : 0.f;
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
  if (Impl::Body* b = impl_->FindBody(id)) b->body->SetGravityScale(scale);
}

void PhysicsWorld::SetDrag(BodyId id, float linearDrag, float angularDrag) {
  if (Impl::Body* b = impl_->FindBody(id)) {
    // Negative damping would speed a body up, so it is raised to zero.
    b->body->SetLinearDamping(std::max(0.f, linearDrag));
    b->body->SetAngularDamping(std::max(0.f, angularDrag));
  }
}

// ---- Colliders ----

ColliderId PhysicsWorld::AddCircle(BodyId body, float radius, Vec2 offset, int layer, bool isTrigger, void* userData) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return -1;
  ColliderId id = impl_->nextId++;
  Impl::Collider& c = impl_->colliders[id];
  c.body = body;
  c.radius = std::max(0.f, radius);
  c.offset = offset;
  // InMask shifts by the layer, which is only defined for 0 to 31; anything else goes to layer 0.
  c.layer = (layer < 0 || layer > 31) ? 0 : layer;
  c.trigger = isTrigger;
  c.userData = userData;
  impl_->MakeFixture(id, c);
  // Listed before ApplyMass, which shares the mass among the listed circles.
  b->colliders.push_back(id);
  impl_->ApplyMass(body);
  return id;
}

// Box2D has no way to resize a shape in its broad phase, so the fixture is remade.
void PhysicsWorld::SetCircleRadius(ColliderId id, float radius) {
  auto it = impl_->colliders.find(id);
  if (it == impl_->colliders.end()) return;
  Impl::Collider& c = it->second;
  // The collider's id, layer and user data survive; only the fixture is new. The old one goes
  // while its pointer is still held, because MakeFixture overwrites it.
  impl_->bodies.at(c.body).body->DestroyFixture(c.fixture);
  c.radius = std::max(0.f, radius);
  impl_->MakeFixture(id, c);
  impl_->ApplyMass(c.body);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  auto it = impl_->colliders.find(id);
  if (it == impl_->colliders.end()) return;
  BodyId body = it->second.body;
  Impl::Body& b = impl_->bodies.at(body);
  b.body->DestroyFixture(it->second.fixture);
  b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), id), b.colliders.end());
  impl_->colliders.erase(it);
  ++impl_->collidersRemoved;
  impl_->ApplyMass(body);
}

bool PhysicsWorld::HasCollider(ColliderId id) const { return impl_->colliders.count(id) != 0; }
unsigned long long PhysicsWorld::CollidersRemoved() const { return impl_->collidersRemoved; }

// ---- Joints ----

JointId PhysicsWorld::AddSpringJoint(BodyId a, BodyId b, Vec2 localAnchorA, Vec2 localAnchorB, float distance,
                                     float dampingRatio, float frequencyHz) {
  Impl::Body* ba = impl_->FindBody(a);
  Impl::Body* bb = impl_->FindBody(b);
  // Unknown bodies and a body joined to itself are refused with -1, before an id is used up.
  if (!ba || !bb || a == b) return -1;
  b2DistanceJointDef jd;
  jd.bodyA = ba->body;
  jd.bodyB = bb->body;
  jd.localAnchorA = ToB2(localAnchorA);
  jd.localAnchorB = ToB2(localAnchorB);
  // The two joined bodies do not collide with each other.
  jd.collideConnected = false;
  JointId id = impl_->nextId++;
  Impl::Joint& j = impl_->joints[id];
  j.joint = impl_->world.CreateJoint(&jd);
  j.a = a;
  j.b = b;
  j.spring = true;
  j.distance = std::max(0.f, distance);
  j.dampingRatio = dampingRatio;
  j.frequency = frequencyHz;
  // The definition above sets no length or stiffness; they are filled in here, once both ends and
  // the settings are known.
  impl_->RefreshSpring(j);
  ba->joints.push_back(id);
  bb->joints.push_back(id);
  return id;
}

void PhysicsWorld::SetSpring(JointId id, float distance, float dampingRatio, float frequencyHz) {
  auto it = impl_->joints.find(id);
  // Fixed joints are ignored here, as they have no spring to set.
  if (it == impl_->joints.end() || !it->second.spring) return;
  it->second.distance = std::max(0.f, distance);
  it->second.dampingRatio = dampingRatio;
  it->second.frequency = frequencyHz;
  impl_->RefreshSpring(it->second);
}

// The requested rest length, not the current gap between the bodies. Fixed joints and unknown ids
// give 0.
float PhysicsWorld::SpringDistance(JointId id) const {
  auto it = impl_->joints.find(id);
  return it == impl_->joints.end() ? 0.f : it->second.distance;
}

JointId PhysicsWorld::AddFixedJoint(BodyId a, BodyId b) {
  Impl::Body* ba = impl_->FindBody(a);
  Impl::Body* bb = impl_->FindBody(b);
  if (!ba || !bb || a == b) return -1;
  b2WeldJointDef jd;
  // The anchor is a world point, and the weld holds the relative position and angle the bodies
  // have now, so they must be placed before this call.
  jd.Initialize(ba->body, bb->body, ba->body->GetPosition());
  JointId id = impl_->nextId++;
  Impl::Joint& j = impl_->joints[id];
  j.joint = impl_->world.CreateJoint(&jd);
  j.a = a;
  j.b = b;
  ba->joints.push_back(id);
  bb->joints.push_back(id);
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  auto it = impl_->joints.find(id);
  if (it == impl_->joints.end()) return;
  // Both bodies must forget the id, or the next ApplyMass or DestroyBody on either would look up a
  // joint that is gone.
  impl_->DropJointFromBody(it->second.a, id);
  impl_->DropJointFromBody(it->second.b, id);
  impl_->world.DestroyJoint(it->second.joint);
  impl_->joints.erase(it);
}

bool PhysicsWorld::HasJoint(JointId id) const { return impl_->joints.count(id) != 0; }

// ---- Stepping and queries ----

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  impl_->world.Step(dt, 8, 3);
  impl_->typeChangedSinceStep = false;
}

std::vector<void*> PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask) const {
  std::vector<void*> out;
  // One entry per collider, triggers included, in id order; colliders that share user data can
  // repeat it.
  impl_->ForEachAt(p, layerMask, [&](int, const Impl::Collider& c) { out.push_back(c.userData); });
  return out;
}

bool PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask, RayHit& out) const {
  float len = direction.Length();
  // Written as a negation so that a NaN distance is refused too.
  if (len <= 0 || !(maxDistance >= 0)) return false;
  Vec2 dir = direction / len;
  bool inside = false;
  // Box2D reports no hit for a ray that starts inside a circle, so that case is settled first: the
  // lowest id wins, at distance 0, with the normal facing back along the ray.
  impl_->ForEachAt(origin, layerMask, [&](int, const Impl::Collider& c) {
    if (inside) return;
    inside = true;
    out = RayHit{c.userData, origin, dir * -1.f, 0.f};
  });
  if (inside) return true;
  float reach = std::min(maxDistance, kMaxRay);
  // A zero reach can only hit what holds the origin, and Box2D does not accept a ray of no length.
  if (reach <= 0) return false;

  struct Cb : b2RayCastCallback {
    const std::map<int, Impl::Collider>* colliders;
    uint32_t mask;
    int best = -1;
    // Reported fractions lie between 0 and 1, so the first accepted hit beats this.
    float fraction = 2;
    b2Vec2 point, normal;
    float ReportFixture(b2Fixture* fx, const b2Vec2& p, const b2Vec2& n, float f) override {
      int id = static_cast<int>(fx->GetUserData().pointer);
      // Returning -1 skips this fixture and leaves the ray at its present length.
      if (!InMask(colliders->at(id).layer, mask)) return -1;
      // Equal fractions go to the lower id, so the result does not depend on the order of reports.
      if (f < fraction || (f == fraction && id < best)) {
        best = id;
        fraction = f;
        point = p;
        normal = n;
      }
      // Cuts the ray at this hit, so that farther fixtures drop out of the search.
      return f;
    }
  } cb;
  cb.colliders = &impl_->colliders;
  cb.mask = layerMask;
  impl_->world.RayCast(&cb, ToB2(origin), ToB2(origin + dir * reach));
  if (cb.best < 0) return false;
  // The fraction is of the reach, not of maxDistance: 0.25 of a reach of 20 is a distance of 5.
  out = RayHit{impl_->colliders.at(cb.best).userData, FromB2(cb.point), FromB2(cb.normal), cb.fraction * reach};
  return true;
}

}  // namespace engine
