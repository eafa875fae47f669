/*
 * Runs the 2D physics components through a live engine and checks the results from outside, by
 * object positions and by point and ray queries. The fixture's helpers build bodies, colliders and
 * a spring pendulum inside build scopes, then step frames so the simulation can write back to the
 * transforms. Two directions are covered: bodies and joints that move objects, and transform,
 * layer, parent or enabled changes that must reach the physics side. Several queries follow an
 * edit with no frame between, so they need the change to be visible at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/PhysicsComponents.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

float Dist(Vec3 a, Vec3 b) { return (a - b).Length(); }

struct PhysicsComponents : EngineTest {
  // The type and drag are set while the build scope is still open, as it closes only when the
  // function returns. Drag defaults to 0, which the free-fall checks rely on.
  Rigidbody2D* Body(const char* name, BodyType type, Vec3 pos, float linearDrag = 0) {
    Engine::BuildScope scope(engine);
    auto* o = engine.CreateObject(name);
    o->SetPosition(pos);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    rb->linearDrag = linearDrag;
    return rb;
  }
  // The layer is set on the object, not on the collider, so a later SetLayer on the object changes
  // which masks find the collider.
  CircleCollider2D* Collider(SceneObject* o, float radius, const std::string& layer) {
    Engine::BuildScope scope(engine);
    o->SetLayer(LayerFromName(layer));
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = radius;
    return c;
  }
  // A dynamic bob hung from a kinematic anchor by a spring of distance 1. The
  // spring only damps along itself; drag calms the swing.
  struct Pendulum {
    Rigidbody2D* anchor;
    Rigidbody2D* bob;
    SpringJoint2D* spring;
  };
  // The bob starts 1.5 below the anchor while the spring asks for 1, so every pendulum begins
  // stretched by 0.5 and has to settle before its resting place is checked. Each Body call has
  // closed its own scope before the one for the spring opens.
  Pendulum Hang(Vec3 at) {
    Pendulum p{};
    p.anchor = Body("Anchor", BodyType::Kinematic, at);
    p.bob = Body("Bob", BodyType::Dynamic, at + Vec3{0, -1.5f, 0}, 2);
    Engine::BuildScope scope(engine);
    p.spring = p.bob->Owner()->AddComponent<SpringJoint2D>();
    p.spring->connectedBody = p.anchor;
    p.spring->distance = 1;
    p.spring->dampingRatio = 1;
    p.spring->frequency = 20;
    return p;
  }
  // Time is turned into whole frames at 60 to the second, so 0.1 gives 6. Rounding instead of
  // truncating keeps a product just under a whole number from losing a frame.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
  static bool Contains(const std::vector<CircleCollider2D*>& v, CircleCollider2D* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  }
};

}  // namespace

TEST_F(PhysicsComponents, DynamicBodyFallsAndWritesItsTransform) {
  auto* rb = Body("Ball", BodyType::Dynamic, {0, 10, 3});
  auto* still = Body("Still", BodyType::Kinematic, {5, 10, 0});
  Seconds(1);
  // Free fall: about g/2 after one second (a step or so of discretisation).
  EXPECT_NEAR(rb->Owner()->Position().y, 10 - 9.81f / 2, 0.25f);
  // One second of gravity gives about -9.81, so -9 leaves room for the stepping.
  EXPECT_LT(rb->Velocity().y, -9);
  EXPECT_FLOAT_EQ(rb->Owner()->Position().z, 3);  // z is the game's, not the world's
  ExpectNear(still->Owner()->Position(), {5, 10, 0});
}

TEST_F(PhysicsComponents, SpringSettlesAtItsDistance) {
  Pendulum p = Hang({0, 0, 0});
  Seconds(4);
  EXPECT_TRUE(p.spring->Id() >= 0);
  EXPECT_NEAR(Dist(p.anchor->Owner()->Position(), p.bob->Owner()->Position()), 1, 0.02f);
  EXPECT_NEAR(p.bob->Owner()->Position().x, 0, 1e-3f);
  EXPECT_NEAR(p.bob->Velocity().Length(), 0, 1e-2f);

  // A longer spring asked for later.
  p.spring->SetDistance(2);
  Seconds(4);
  EXPECT_NEAR(Dist(p.anchor->Owner()->Position(), p.bob->Owner()->Position()), 2, 0.02f);
}

TEST_F(PhysicsComponents, MovingTheKinematicTransformDragsTheBob) {
  Pendulum p = Hang({0, 0, 0});
  Seconds(2);
  p.anchor->Owner()->SetPosition({3, 1, 0});
  Seconds(0.1f);
  EXPECT_GT(p.bob->Owner()->Position().x, 0.1f);  // already on its way
  Seconds(4);
  ExpectNear(p.anchor->Owner()->Position(), {3, 1, 0});
  // The bob rests one spring length under the moved anchor: y is 1 - 1 = 0.
  ExpectNear(p.bob->Owner()->Position(), {3, 0, 0}, 0.03f);
}

TEST_F(PhysicsComponents, MovingAParentMovesItsKinematicChild) {
  auto* parent = engine.CreateObject("Hand");
  Pendulum p = Hang({0, 0, 0});
  // Parent and anchor are both at the origin here, so attaching one to the other does not itself
  // move the anchor.
  p.anchor->Owner()->SetParent(parent);
  Seconds(2);
  // Only the parent is written. The anchor has to pick up its new world position through the
  // hierarchy and pull the bob to one below it, (-2, -1).
  parent->SetPosition({-2, 0, 0});
  Seconds(4);
  ExpectNear(p.bob->Owner()->Position(), {-2, -1, 0}, 0.03f);
}

TEST_F(PhysicsComponents, FixedJointCarriesTheBodyWhereItWas) {
  auto* a = Body("A", BodyType::Kinematic, {0, 0, 0});
  auto* b = Body("B", BodyType::Dynamic, {1, 0, 0});
  {
    Engine::BuildScope scope(engine);
    // No offset is given to the joint, so it has to hold the one the bodies already have. B starts
    // 1 to the right of A and must end at (1, 5) once A is at (0, 5).
    b->Owner()->AddComponent<FixedJoint2D>()->connectedBody = a;
  }
  Seconds(1);
  a->Owner()->SetPosition({0, 5, 0});
  Seconds(2);
  ExpectNear(b->Owner()->Position(), {1, 5, 0}, 0.05f);
}

TEST_F(PhysicsComponents, OverlapPointFindsCollidersByLayerAndTransform) {
  auto* peg = engine.CreateObject("Peg");
  peg->SetPosition({2, 0, 0});
  auto* pegCollider = Collider(peg, 0.5f, "ComponentsPegs");
  auto* wall = engine.CreateObject("Wall");
  wall->SetPosition({2, 0.3f, 0});
  auto* wallCollider = Collider(wall, 0.5f, "ComponentsWalls");
  EXPECT_EQ(pegCollider->Body(), nullptr);

  uint32_t pegs = LayerMask("ComponentsPegs"), walls = LayerMask("ComponentsWalls");
  // The peg covers x from 1.5 to 2.5 at y 0, so 2.45 is inside and 2.55 outside. The wall's centre
  // is 0.3 higher, which still puts (2, 0) within its 0.5 radius, so at that point the mask alone
  // decides which of the two is found.
  struct Case {
    Vec2 p;
    uint32_t mask;
    bool peg, wall;
  } cases[] = {
      {{2, 0}, pegs, true, false},          {{2, 0}, walls, false, true},
      {{2, 0}, kAllLayers, true, true},     {{2, 0}, pegs | walls, true, true},
      {{2.45f, 0}, pegs, true, false},      {{2.55f, 0}, pegs, false, false},
      {{2, 0}, LayerMask("Default"), false, false},
  };
  for (auto& c : cases) {
    auto hits = Physics2D::OverlapPointAll(c.p, c.mask);
    EXPECT_EQ(Contains(hits, pegCollider), c.peg) << c.p.x << " mask " << c.mask;
    EXPECT_EQ(Contains(hits, wallCollider), c.wall) << c.p.x << " mask " << c.mask;
  }

  // Moving the transform moves the collider at once, without a frame.
  peg->SetPosition({-4, 6, 0});
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({-4, 6}, pegs), pegCollider));
  EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({2, 0}, pegs), pegCollider));
  // And through a parent.
  auto* board = engine.CreateObject("Board");
  peg->SetParent(board);
  board->SetPosition({1, 1, 0});
  // The peg was attached while the board stood at the origin, so its offset is still (-4, 6), and
  // the board's (1, 1) brings it to (-3, 7).
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({-3, 7}, pegs), pegCollider));
}

TEST_F(PhysicsComponents, ColliderChangesMadeAfterCreationAreSeen) {
  auto* peg = engine.CreateObject("Peg");
  auto* c = Collider(peg, 0.5f, "ComponentsPegs");
  uint32_t pegs = LayerMask("ComponentsPegs");
  EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0.8f, 0}, pegs), c));
  // The radius is changed first by a plain field write and then through the setter, and the next
  // query must see either one. The probe at 0.8 lies outside a radius of 0.5 and inside a radius
  // of 1.
  c->radius = 1;
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({0.8f, 0}, pegs), c));
  c->SetRadius(0.5f);
  EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0.8f, 0}, pegs), c));
  // Scale counts towards the size: 0.5 times 2 reaches 1, so 0.8 is inside again.
  peg->SetLocalScale({2, 2, 1});
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({0.8f, 0}, pegs), c));
  peg->SetLayer(LayerFromName("ComponentsWalls"));
  // Probing the centre takes size out of the question, leaving only the layer to decide.
  EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0, 0}, pegs), c));
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll({0, 0}, LayerMask("ComponentsWalls")), c));
}

TEST_F(PhysicsComponents, SwitchedOffCollidersAreNotFound) {
  auto* peg = engine.CreateObject("Peg");
  auto* c = Collider(peg, 0.5f, "ComponentsPegs");
  // With no mask and an exact count, a collider left in the world by anything else would also fail
  // this.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
  peg->SetActive(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10), nullptr);
  peg->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
  c->SetEnabled(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  c->SetEnabled(true);
  EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 10), c);
  engine.Destroy(peg);
  // A frame runs between Destroy and the query, so the collider is only required to be gone by
  // then.
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

TEST_F(PhysicsComponents, SwitchedOffBodyStaysWhereItWas) {
  auto* rb = Body("Ball", BodyType::Dynamic, {0, 0, 0});
  Seconds(0.5f);
  rb->Owner()->SetActive(false);
  Vec3 at = rb->Owner()->Position();
  Seconds(1);
  ExpectNear(rb->Owner()->Position(), at);
  rb->Owner()->SetActive(true);
  engine.RunFrame(0.02f);  // one step: on from where it stopped, no jump
  EXPECT_NEAR(rb->Owner()->Position().y, at.y, 0.1f);
  Seconds(0.5f);
  // Half a second of falling from rest covers about 1.2, so this holds whether or not the body
  // kept its speed while switched off.
  EXPECT_LT(rb->Owner()->Position().y, at.y - 0.5f);
}

TEST_F(PhysicsComponents, ReparentedColliderFollowsItsNewParent) {
  auto* peg = engine.CreateObject("Peg");
  auto* c = Collider(peg, 0.5f, "ComponentsPegs");
  auto* first = engine.CreateObject("First");
  first->SetPosition({1, 0, 0});
  first->SetPosition({0, 0, 0});
  // First has been moved away and back, so this attachment leaves the peg where it already was.
  peg->SetParent(first, false);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<CircleCollider2D*>{c}));
  auto* second = engine.CreateObject("Second");
  second->SetPosition({5, 0, 0});
  // Neither object is moved after this call. Passing false makes the peg keep its zero local
  // offset, so the change of parent alone must carry the collider to x 5.
  peg->SetParent(second, false);
  EXPECT_EQ(Physics2D::OverlapPointAll({5, 0}), (std::vector<CircleCollider2D*>{c}));
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

TEST_F(PhysicsComponents, ColliderOnABodyMovesWithIt) {
  auto* rb = Body("Ball", BodyType::Dynamic, {0, 0, 0});
  auto* c = Collider(rb->Owner(), 0.5f, "ComponentsPegs");
  EXPECT_EQ(c->Body(), rb);
  Seconds(1);
  Vec2 at = rb->Owner()->Position().xy();
  EXPECT_EQ(Physics2D::OverlapPointAll(at, LayerMask("ComponentsPegs")), (std::vector<CircleCollider2D*>{c}));
  // After a second the ball is nearly 5 lower, far more than its radius, so nothing may be left at
  // the start.
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}, LayerMask("ComponentsPegs")).empty());
}

TEST_F(PhysicsComponents, RaycastHitsTheFirstColliderOnTheMask) {
  auto* near = engine.CreateObject("Near");
  near->SetPosition({3, 0, 0});
  auto* nearC = Collider(near, 0.5f, "ComponentsWalls");
  auto* far = engine.CreateObject("Far");
  far->SetPosition({6, 0, 0});
  auto* farC = Collider(far, 0.5f, "ComponentsPegs");
  // Near spans x 2.5 to 3.5 and Far 5.5 to 6.5, so a ray of 10 crosses both and must return the
  // closer one. With Far's mask it passes through Near, and a length of 2 ends before either.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10), nearC);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask("ComponentsPegs")), farC);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 2), nullptr);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {-1, 0}, 10), nullptr);
}

TEST_F(PhysicsComponents, AStaticColliderTeleportedAgainAndAgainIsFoundWhereItIs) {
  // The same place asked for many times over, with long jumps between: found
  // there and only there, by point and by ray, after each.
  auto* peg = engine.CreateObject("Peg");
  auto* c = Collider(peg, 0.5f, "ComponentsPegs");
  const uint32_t pegs = LayerMask("ComponentsPegs");
  const Vec2 places[] = {{0, 0}, {0, 0}, {0, 0}, {30, -20}, {30, -20}, {30, -20}, {30, -20}, {0.3f, 0}, {0.3f, 0},
                         {0, 0}, {0, 0}, {0, 0}};
  // This starts far from all the places, so the first pass also runs the check on the place left
  // behind.
  Vec2 before{100, 100};
  for (Vec2 at : places) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
    peg->SetPosition({at.x, at.y, 0});
    peg->SetRotation(peg->Rotation() * Quat::Euler(0, 0, 0));  // written, not moved
    engine.RunFrame(0.02f);
    EXPECT_TRUE(Contains(Physics2D::OverlapPointAll(at, pegs), c));
    EXPECT_EQ(Physics2D::Raycast(at + Vec2{-3, 0}, {1, 0}, 10, pegs), c);
    // Repeats and the 0.3 shift are skipped, because the old point is then still inside the circle
    // of radius 0.5.
    if ((before - at).Length() > 1.5f) {
      EXPECT_FALSE(Contains(Physics2D::OverlapPointAll(before, pegs), c));
      // The ray stops 0.1 short of the old centre, which is still 0.4 past the left edge of a
      // circle left behind there.
      EXPECT_EQ(Physics2D::Raycast(before + Vec2{-3, 0}, {1, 0}, 2.9f, pegs), nullptr);
    }
    before = at;
  }
}

TEST_F(PhysicsComponents, AColliderWhoseObjectGetsABodyLaterRidesOnIt) {
  auto* o = engine.CreateObject("Ball");
  o->SetPosition({0, 5, 0});
  auto* c = Collider(o, 0.5f, "ComponentsPegs");
  for (int i = 0; i < 3; ++i) {
    engine.RunFrame(0.02f);
    EXPECT_EQ(c->Body(), nullptr);
  }
  // The collider has already lived through three frames without a body, so it must be handed over
  // to the new one instead of staying at its fixed place.
  auto* rb = o->AddComponent<Rigidbody2D>();
  Seconds(0.5f);
  EXPECT_EQ(c->Body(), rb);
  // Half a second of free fall takes about 1.2 off the starting 5, leaving roughly 3.8. That also
  // puts (0, 5) outside the circle for the last check.
  EXPECT_LT(o->Position().y, 4.f);
  EXPECT_TRUE(Contains(Physics2D::OverlapPointAll(o->Position().xy(), LayerMask("ComponentsPegs")), c));
  EXPECT_FALSE(Contains(Physics2D::OverlapPointAll({0, 5}, LayerMask("ComponentsPegs")), c));
}
