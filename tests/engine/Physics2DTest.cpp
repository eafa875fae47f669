/*
 * Drives PhysicsWorld directly, without engine objects, through the integer handles it returns for
 * bodies, colliders and joints. A typical test creates bodies, joins them or gives them circles,
 * advances the world in fixed steps and compares positions with values worked out by hand. Queries
 * for points and rays are checked by the user data pointers they return. Tests that need no
 * gravity build a local world with a zero vector or give the body a gravity scale of 0; the others
 * rely on the default downward pull.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Physics2D.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 50.f;

// Rounds to whole steps, so 0.5 s gives 25. Plain truncation could lose a step when the float
// quotient lands just under a whole number.
void Simulate(PhysicsWorld& world, float seconds) {
  int steps = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < steps; ++i) world.Step(kStep);
}

float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }

// Velocity is left at its default; a test that needs a moving start sets it on the returned
// definition before creating the body.
BodyDef Def(BodyType type, Vec2 position, float mass = 1, float gravityScale = 1) {
  BodyDef d;
  d.type = type;
  d.position = position;
  d.mass = mass;
  d.gravityScale = gravityScale;
  return d;
}

struct Physics2D : ::testing::Test {
  PhysicsWorld world;
  // Only the addresses of these two matter: they serve as distinct user data pointers, and their
  // values are not read.
  int tagA = 0, tagB = 0;
};

}  // namespace

TEST_F(Physics2D, HangingSpringSettlesAtItsDistance) {
  BodyId anchor = world.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
  BodyId bob = world.CreateBody(Def(BodyType::Dynamic, {0, -1.5f}), nullptr);
  // The last three arguments are rest distance, damping ratio and frequency in hertz. At 20 Hz the
  // weight stretches the spring by g/ω² = 9.81 / 125.7², about 0.0006, so the tolerance of 0.01
  // below covers the sag.
  JointId spring = world.AddSpringJoint(anchor, bob, {}, {}, 1.f, 1.f, 20.f);
  ASSERT_NE(spring, -1);
  Simulate(world, 5);
  EXPECT_NEAR(Dist(world.Position(anchor), world.Position(bob)), 1.f, 0.01f);
  EXPECT_NEAR(world.Position(bob).x, 0.f, 1e-4f);
  EXPECT_NEAR(world.Velocity(bob).Length(), 0.f, 1e-3f);
}

TEST_F(Physics2D, SpringPullsAndPushesTowardsItsDistance) {
  // The three starts cover a compressed, a relaxed and a stretched spring. Gravity is off for the
  // body, so the spring alone moves it along x.
  for (float start : {0.3f, 1.f, 2.5f}) {
    PhysicsWorld w;
    BodyId a = w.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
    BodyId b = w.CreateBody(Def(BodyType::Dynamic, {start, 0}, 1, 0), nullptr);
    w.AddSpringJoint(a, b, {}, {}, 1.f, 1.f, 20.f);
    Simulate(w, 2);
    EXPECT_NEAR(w.Position(b).x, 1.f, 0.01f) << "start " << start;
  }
}

TEST_F(Physics2D, CriticallyDampedSpringBarelyOvershoots) {
  // Released 0.5 beyond its distance; a weak damping ratio shows what "much" means.
  struct Case { float ratio; float maxOvershoot; float minOvershoot; };
  for (Case c : {Case{1.f, 0.01f, 0.f}, Case{0.1f, 1.f, 0.1f}}) {
    PhysicsWorld w({0, 0});
    BodyId a = w.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
    BodyId b = w.CreateBody(Def(BodyType::Dynamic, {1.5f, 0}), nullptr);
    // The weak spring runs at 2 Hz, which gives 25 steps to a swing; at 20 Hz there would be only
    // 2.5, too few to show the swing properly.
    w.AddSpringJoint(a, b, {}, {}, 1.f, c.ratio, c.ratio < 1 ? 2.f : 20.f);
    float overshoot = 0;
    for (int i = 0; i < 150; ++i) {
      w.Step(kStep);
      // Overshoot is how far the body gets inside the rest distance of 1. In theory a ratio of 0.1
      // carries it about 0.36 past, from a release of 0.5, well between the two limits of that
      // case.
      overshoot = std::max(overshoot, 1.f - w.Position(b).x);
    }
    EXPECT_LE(overshoot, c.maxOvershoot) << "ratio " << c.ratio;
    EXPECT_GE(overshoot, c.minOvershoot) << "ratio " << c.ratio;
  }
}

TEST_F(Physics2D, TeleportedKinematicEndDragsBodyOnSpring) {
  BodyId end = world.CreateBody(Def(BodyType::Kinematic, {0, 0}), nullptr);
  BodyId bob = world.CreateBody(Def(BodyType::Dynamic, {1, 0}, 1, 0), nullptr);
  world.AddSpringJoint(end, bob, {}, {}, 1.f, 1.f, 20.f);
  for (int i = 1; i <= 40; ++i) {
    // The end jumps 0.1 before each step and reaches x = 4 after 0.8 s. The body began one unit
    // ahead, so the spring pushes it along in front and it comes to rest at 5, not at 3.
    world.SetTransform(end, {0.1f * i, 0}, 0);
    world.Step(kStep);
  }
  EXPECT_GT(world.Position(bob).x, 3.f);
  Simulate(world, 1);
  EXPECT_NEAR(world.Position(end).x, 4.f, 1e-5f);
  EXPECT_NEAR(world.Position(bob).x, 5.f, 0.01f);
}

TEST_F(Physics2D, HandleBetweenTwoKinematicEndsFollowsTheirMidpoint) {
  BodyId e0 = world.CreateBody(Def(BodyType::Kinematic, {-2, 0}), nullptr);
  BodyId e1 = world.CreateBody(Def(BodyType::Kinematic, {2, 0}), nullptr);
  BodyId handle = world.CreateBody(Def(BodyType::Dynamic, {0, -1}, 0.1f), nullptr);
  JointId s0 = world.AddSpringJoint(handle, e0, {}, {}, 2.f, 1.f, 20.f);
  JointId s1 = world.AddSpringJoint(handle, e1, {}, {}, 2.f, 1.f, 20.f);
  Simulate(world, 3);
  // Springs at rest length across the line only hold weight by stretching:
  // the sag y solves 2·k·(y²/4)·(y/2) = m·g with k = m·ω², so y³ = 4g/ω².
  float omega = 2 * 3.14159265f * 20;
  EXPECT_NEAR(world.Position(handle).x, 0.f, 0.01f);
  // Each spring stretches by √(4 + y²) - 2, roughly y²/4, and a share of y/2 of its pull points
  // upwards. With these numbers the sag is about 0.135, and the handle's mass cancels out.
  EXPECT_NEAR(world.Position(handle).y, -std::cbrt(4 * 9.81f / (omega * omega)), 0.01f);

  world.SetTransform(e1, {4, 0}, 0);
  // The ends are now at -2 and 4, six apart, so a rest distance of 3 on both sides places the
  // handle at their midpoint, x = 1.
  world.SetSpring(s0, 3.f, 1.f, 20.f);
  world.SetSpring(s1, 3.f, 1.f, 20.f);
  EXPECT_FLOAT_EQ(world.SpringDistance(s1), 3.f);
  Simulate(world, 1);
  EXPECT_NEAR(world.Position(handle).x, 1.f, 0.01f);
}

TEST_F(Physics2D, GravityScaleDecidesWhetherABodyFalls) {
  BodyId still = world.CreateBody(Def(BodyType::Dynamic, {0, 0}, 1, 0), nullptr);
  BodyId falling = world.CreateBody(Def(BodyType::Dynamic, {5, 0}, 1, 1), nullptr);
  Simulate(world, 1);
  EXPECT_EQ(world.Position(still), Vec2(0, 0));
  // One second of free fall covers about 4.9, so -4 is a loose bound that later tests here use as
  // well.
  EXPECT_LT(world.Position(falling).y, -4.f);
  world.SetGravityScale(falling, 0);
  Vec2 v = world.Velocity(falling);
  Simulate(world, 0.5f);
  // Switching gravity off stops the acceleration but not the motion: the speed gained so far has
  // to stay.
  EXPECT_NEAR(world.Velocity(falling).y, v.y, 1e-4f);
}

TEST_F(Physics2D, MassIsAsGivenWithOrWithoutColliders) {
  // Free bodies on a spring: the heavy one moves a third as far as the light one.
  PhysicsWorld w({0, 0});
  BodyId light = w.CreateBody(Def(BodyType::Dynamic, {0, 0}, 1), nullptr);
  BodyId heavy = w.CreateBody(Def(BodyType::Dynamic, {2, 0}, 3), nullptr);
  w.AddCircle(heavy, 0.1f, {}, 0, false, nullptr);
  w.AddSpringJoint(light, heavy, {}, {}, 1.f, 1.f, 5.f);
  Simulate(w, 3);
  // The gap must shrink from 2 to 1, and the shares go against the masses: the light body moves
  // 0.75 and the heavy one 0.25. Their centre of mass stays at (0 * 1 + 2 * 3) / 4 = 1.5. Adding
  // the circle must not alter the mass of 3, or these shares would shift.
  EXPECT_NEAR(w.Position(light).x, 0.75f, 0.01f);
  EXPECT_NEAR(w.Position(heavy).x, 1.75f, 0.01f);
  EXPECT_FLOAT_EQ(w.Mass(heavy), 3.f);

  w.SetMass(light, 3);
  EXPECT_FLOAT_EQ(w.Mass(light), 3.f);
}

TEST_F(Physics2D, KinematicBodySwitchedToDynamicFalls) {
  BodyId body = world.CreateBody(Def(BodyType::Kinematic, {0, 0}), nullptr);
  Simulate(world, 1);
  EXPECT_EQ(world.Position(body), Vec2(0, 0));
  world.SetBodyType(body, BodyType::Dynamic);
  EXPECT_EQ(world.Type(body), BodyType::Dynamic);
  Simulate(world, 1);
  EXPECT_LT(world.Position(body).y, -4.f);
}

TEST_F(Physics2D, SpringBetweenKinematicBodiesWorksOnceOneTurnsDynamic) {
  // Both ends massless at first; the spring must get its stiffness when one gains mass.
  BodyId top = world.CreateBody(Def(BodyType::Kinematic, {0, 0}), nullptr);
  BodyId end = world.CreateBody(Def(BodyType::Kinematic, {0, -1}, 0.5f), nullptr);
  world.AddSpringJoint(top, end, {}, {}, 1.f, 1.f, 20.f);
  // Gravity now acts on the lower body, so it stays near y = -1 only if the spring, made while
  // neither end could respond to forces, really holds.
  world.SetBodyType(end, BodyType::Dynamic);
  Simulate(world, 2);
  EXPECT_NEAR(world.Position(end).y, -1.f, 0.01f);
  world.SetBodyType(top, BodyType::Dynamic);  // the whole piece drops
  Simulate(world, 1);
  EXPECT_LT(world.Position(top).y, -4.f);
  // In free fall both bodies accelerate alike, so the spring carries no load and keeps its length.
  EXPECT_NEAR(Dist(world.Position(top), world.Position(end)), 1.f, 0.05f);
}

TEST_F(Physics2D, FixedJointHoldsRelativePlacement) {
  BodyId carrier = world.CreateBody(Def(BodyType::Kinematic, {0, 0}), nullptr);
  BodyId rider = world.CreateBody(Def(BodyType::Dynamic, {1, 1}), nullptr);
  world.AddCircle(rider, 0.2f, {}, 0, false, nullptr);
  // The joint takes the placement at the moment it is made, here an offset of (1, 1), and must
  // then hold it against the rider's weight.
  ASSERT_NE(world.AddFixedJoint(carrier, rider), -1);
  Simulate(world, 1);
  EXPECT_NEAR(world.Position(rider).x, 1.f, 0.01f);
  EXPECT_NEAR(world.Position(rider).y, 1.f, 0.01f);
  for (int i = 1; i <= 20; ++i) {
    world.SetTransform(carrier, {0.05f * i, 0}, 0);
    world.Step(kStep);
  }
  Simulate(world, 0.5f);
  // The carrier ends at x = 20 * 0.05 = 1, so the same offset puts the rider at (2, 1).
  EXPECT_NEAR(world.Position(rider).x, 2.f, 0.02f);
  EXPECT_NEAR(world.Position(rider).y, 1.f, 0.02f);
}

TEST_F(Physics2D, OnlyDynamicNonTriggerCollidersAreSolid) {
  struct Case { BodyType targetType; bool trigger; bool blocks; };
  for (Case c : {Case{BodyType::Dynamic, false, true}, Case{BodyType::Dynamic, true, false},
                 Case{BodyType::Static, false, false}, Case{BodyType::Kinematic, false, false}}) {
    PhysicsWorld w({0, 0});
    BodyId target = w.CreateBody(Def(c.targetType, {3, 0}), nullptr);
    w.AddCircle(target, 0.5f, {}, 0, c.trigger, nullptr);
    BodyDef d = Def(BodyType::Dynamic, {0, 0});
    d.velocity = {5, 0};
    BodyId ball = w.CreateBody(d, nullptr);
    w.AddCircle(ball, 0.5f, {}, 0, false, nullptr);
    Simulate(w, 1);
    // An unhindered ball reaches x = 5. A solid target is touched at x = 2, where the radii add up
    // to the distance of 1; even if both equal masses then moved on together at half speed, the
    // ball would get only to about 3.5.
    EXPECT_EQ(w.Position(ball).x < 4.5f, c.blocks) << static_cast<int>(c.targetType) << " trigger " << c.trigger;
  }
}

TEST_F(Physics2D, OverlapPointFiltersByLayerMask) {
  int peg = LayerFromName("TestPeg"), grab = LayerFromName("TestGrab");
  BodyId a = world.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
  BodyId b = world.CreateBody(Def(BodyType::Kinematic, {1, 0}), nullptr);
  world.AddCircle(a, 1.f, {}, peg, false, &tagA);
  world.AddCircle(b, 1.f, {}, grab, true, &tagB);
  // The circles span x from -1 to 1 and from 0 to 2, so 0.5 lies in both and -0.9 only in the
  // first. The second is a trigger and is still found.
  struct Case { Vec2 p; uint32_t mask; std::vector<void*> expected; };
  for (const Case& c : std::vector<Case>{
           {{0.5f, 0}, LayerMask("TestPeg"), {&tagA}},
           {{0.5f, 0}, LayerMask("TestGrab"), {&tagB}},
           {{0.5f, 0}, kAllLayers, {&tagA, &tagB}},
           {{-0.9f, 0}, kAllLayers, {&tagA}},
           {{0.5f, 0}, LayerMask("Default"), {}},
           {{5, 5}, kAllLayers, {}},
       }) {
    // Comparing whole vectors also fixes the order of the hits: the circle added first comes
    // first.
    EXPECT_EQ(world.OverlapPoint(c.p, c.mask), c.expected) << c.p.x << " mask " << c.mask;
  }
}

TEST_F(Physics2D, ResizedCircleIsFoundAtItsNewSize) {
  BodyId a = world.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
  ColliderId c = world.AddCircle(a, 0.5f, {}, 0, false, &tagA);
  EXPECT_TRUE(world.OverlapPoint({1.5f, 0}, kAllLayers).empty());
  world.SetCircleRadius(c, 2.f);
  EXPECT_EQ(world.OverlapPoint({1.5f, 0}, kAllLayers), std::vector<void*>{&tagA});
  world.SetCircleRadius(c, 0.5f);
  EXPECT_TRUE(world.OverlapPoint({1.5f, 0}, kAllLayers).empty());
}

TEST_F(Physics2D, RayCastFindsTheFirstColliderOnTheMask) {
  int near = LayerFromName("TestRayNear"), far = LayerFromName("TestRayFar");
  BodyId a = world.CreateBody(Def(BodyType::Static, {3, 0}), nullptr);
  BodyId b = world.CreateBody(Def(BodyType::Static, {6, 0}), nullptr);
  world.AddCircle(a, 1.f, {}, near, false, &tagA);
  world.AddCircle(b, 1.f, {}, far, false, &tagB);
  PhysicsWorld::RayHit hit;
  // The direction has length 2, yet the distance comes back in world units: the near circle spans
  // 2 to 4 and is hit at 2. Direction length must therefore not scale the result.
  ASSERT_TRUE(world.RayCast({0, 0}, {2, 0}, 100, kAllLayers, hit));
  EXPECT_EQ(hit.userData, &tagA);
  EXPECT_NEAR(hit.distance, 2.f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 2.f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);

  ASSERT_TRUE(world.RayCast({0, 0}, {1, 0}, 100, 1u << far, hit));
  EXPECT_EQ(hit.userData, &tagB);
  EXPECT_NEAR(hit.distance, 5.f, 1e-4f);

  // Three misses: a reach of 1.5 ends before the circle at 2, a ray straight up passes both, and a
  // zero direction counts as no hit.
  EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 1.5f, kAllLayers, hit));
  EXPECT_FALSE(world.RayCast({0, 0}, {0, 1}, 100, kAllLayers, hit));
  EXPECT_FALSE(world.RayCast({0, 0}, {0, 0}, 100, kAllLayers, hit));

  ASSERT_TRUE(world.RayCast({3.2f, 0}, {1, 0}, 100, kAllLayers, hit));  // starts inside
  EXPECT_EQ(hit.userData, &tagA);
  // A start inside a circle reports that circle at distance 0 rather than going on to its far
  // edge.
  EXPECT_EQ(hit.distance, 0.f);
}

TEST_F(Physics2D, DestroyingABodyTakesItsCollidersAndJoints) {
  BodyId anchor = world.CreateBody(Def(BodyType::Static, {0, 0}), &tagA);
  BodyId bob = world.CreateBody(Def(BodyType::Dynamic, {0, -1}), &tagB);
  ColliderId circle = world.AddCircle(bob, 0.2f, {}, 0, false, &tagB);
  JointId spring = world.AddSpringJoint(anchor, bob, {}, {}, 1.f, 1.f, 20.f);
  JointId weld = world.AddFixedJoint(anchor, bob);
  EXPECT_EQ(world.BodyUserData(bob), &tagB);

  // The anchor survives, but joints that have one end on the destroyed body must go with it.
  world.DestroyBody(bob);
  EXPECT_FALSE(world.HasBody(bob));
  EXPECT_FALSE(world.HasCollider(circle));
  EXPECT_FALSE(world.HasJoint(spring));
  EXPECT_FALSE(world.HasJoint(weld));
  EXPECT_TRUE(world.OverlapPoint({0, -1}, kAllLayers).empty());

  // A second destroy, stale handles and unknown ids are all harmless.
  world.DestroyBody(bob);
  world.DestroyCollider(circle);
  world.DestroyJoint(spring);
  world.DestroyJoint(12345);
  world.SetTransform(bob, {1, 1}, 0);
  world.SetSpring(spring, 2, 1, 20);
  world.SetBodyType(-1, BodyType::Dynamic);
  // Reading from a destroyed body gives default values, and adding to one gives -1. Joining a body
  // to itself is refused in the same way.
  EXPECT_EQ(world.Position(bob), Vec2());
  EXPECT_EQ(world.BodyUserData(bob), nullptr);
  EXPECT_EQ(world.AddCircle(bob, 1, {}, 0, false, nullptr), -1);
  EXPECT_EQ(world.AddSpringJoint(anchor, bob, {}, {}, 1, 1, 20), -1);
  EXPECT_EQ(world.AddFixedJoint(anchor, anchor), -1);
  world.Step(kStep);

  // New handles never repeat old ones.
  BodyId again = world.CreateBody(Def(BodyType::Dynamic, {0, 0}), nullptr);
  EXPECT_NE(again, bob);
  EXPECT_NE(world.AddCircle(again, 0.2f, {}, 0, false, nullptr), circle);
  EXPECT_TRUE(world.HasBody(anchor));
}

TEST_F(Physics2D, DestroyingAColliderOrJointLeavesTheRest) {
  BodyId anchor = world.CreateBody(Def(BodyType::Static, {0, 0}), nullptr);
  BodyId bob = world.CreateBody(Def(BodyType::Dynamic, {0, -1}), nullptr);
  ColliderId c1 = world.AddCircle(bob, 0.2f, {}, 0, false, &tagA);
  ColliderId c2 = world.AddCircle(bob, 0.2f, {}, 0, false, &tagB);
  JointId spring = world.AddSpringJoint(anchor, bob, {}, {}, 1.f, 1.f, 20.f);
  world.DestroyCollider(c1);
  EXPECT_TRUE(world.HasCollider(c2));
  // Both circles had the same size and place, so only the user data tells which of them is left.
  EXPECT_EQ(world.OverlapPoint({0, -1}, kAllLayers), std::vector<void*>{&tagB});
  Simulate(world, 1);
  EXPECT_NEAR(world.Position(bob).y, -1.f, 0.01f);  // still hung, mass unchanged
  world.DestroyJoint(spring);
  world.DestroyBody(anchor);
  Simulate(world, 1);
  // The body outlives its former anchor and, with the spring gone, falls freely.
  EXPECT_LT(world.Position(bob).y, -4.f);
}

TEST(PhysicsLayers, NamesGetStableNumbers) {
  EXPECT_EQ(LayerFromName("Default"), 0);
  EXPECT_EQ(LayerMask("Default"), 1u);
  int first = LayerFromName("TestLayerOne");
  int second = LayerFromName("TestLayerTwo");
  EXPECT_GT(first, 0);
  // Numbers are handed out in the order names are first seen, and the table outlasts a single
  // test. The two names must therefore be new here and follow each other directly, or the
  // difference would not be 1.
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(LayerFromName("TestLayerOne"), first);
  EXPECT_EQ(LayerMask("TestLayerTwo"), 1u << second);
  EXPECT_EQ(LayerFromName(""), -1);
  EXPECT_EQ(LayerMask(""), 0u);
}
