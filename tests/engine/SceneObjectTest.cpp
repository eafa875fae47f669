/*
 * Checks how scene objects take position, rotation, scale and active state from their parents, how
 * they are looked up by name or path, and when destroyed ones really go. The placement tests share
 * one table of cases, which Place puts on the objects and AngleDiff helps to compare. The
 * destruction tests mark something for removal, run one frame, then read `calls`, where recorders
 * log lines such as "p:Destroy", and Ref handles, which turn false once their target is gone. Raw
 * pointers to removed objects must not be used after that frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Physics2D.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

using SceneObjects = EngineTest;

struct Placement {
  Vec3 pos;
  float zDeg;
  Vec3 scale;
};

// Both placements are local values. The parent is a root in the tests that use this, so its local
// values are its world values too.
struct WorldCase {
  const char* name;
  Placement parent;
  Placement child;  // local values
  Vec3 wantPos;
  float wantZDeg;
  Vec3 wantScale;
};

// The expected values follow scale, then rotate, then move. In "rotated and scaled" the child's
// (1,0,0) is scaled by 2 to (2,0,0), turned 90 degrees to (0,2,0) and moved by 10 in x to
// (10,2,0). The angles add, 90 - 45 = 45, and the scales multiply per axis, giving (2,6,2).
const WorldCase kWorldCases[] = {
    {"identity parent", {{0, 0, 0}, 0, {1, 1, 1}}, {{1, 2, 3}, 10, {1, 1, 1}}, {1, 2, 3}, 10, {1, 1, 1}},
    {"moved parent", {{10, -5, 1}, 0, {1, 1, 1}}, {{1, 2, 0}, 0, {1, 1, 1}}, {11, -3, 1}, 0, {1, 1, 1}},
    {"rotated parent", {{10, 0, 0}, 90, {1, 1, 1}}, {{1, 0, 0}, 30, {1, 1, 1}}, {10, 1, 0}, 120, {1, 1, 1}},
    {"scaled parent", {{0, 0, 0}, 0, {2, 3, 1}}, {{1, 1, 0}, 0, {0.5f, 1, 1}}, {2, 3, 0}, 0, {1, 3, 1}},
    {"rotated and scaled", {{10, 0, 0}, 90, {2, 2, 2}}, {{1, 0, 0}, -45, {1, 3, 1}}, {10, 2, 0}, 45, {2, 6, 2}},
    {"half turn", {{0, 0, 0}, 180, {1, 1, 1}}, {{2, 1, 0}, 0, {1, 1, 1}}, {-2, -1, 0}, 180, {1, 1, 1}},
};

// Writes local values only, so under a parent the resulting world placement depends on that
// parent. All three parts are overwritten, so nothing from an earlier placement stays.
void Place(SceneObject* o, const Placement& p) {
  o->SetLocalPosition(p.pos);
  o->SetLocalRotation(Quat::Euler(0, 0, p.zDeg));
  o->SetLocalScale(p.scale);
}

// Compares angles around the circle, since a half turn may be read back as 180 or -180. The
// difference is shifted into 0..360 and back: for 1 and 359, -358 + 540 = 182, less 180 gives 2.
// It holds while a - b is at least -540; below that fmod turns negative and the result is too
// large.
float AngleDiff(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

}  // namespace

TEST_F(SceneObjects, WorldPlacementGoesThroughParent) {
  for (const auto& c : kWorldCases) {
    SCOPED_TRACE(c.name);
    auto* parent = engine.CreateObject("parent");
    auto* child = engine.CreateObject("child");
    // Linked without keeping the world placement. Place overwrites the local values afterwards, so
    // the order of linking and placing does not affect the result.
    child->SetParent(parent, false);
    Place(parent, c.parent);
    Place(child, c.child);
    ExpectNear(child->Position(), c.wantPos);
    EXPECT_LT(AngleDiff(child->Rotation().ZDegrees(), c.wantZDeg), 1e-3f);
    ExpectNear(child->LossyScale(), c.wantScale);
  }
}

TEST_F(SceneObjects, WorldValuesFollowEveryChangeAboveThem) {
  // World values are kept between reads; each change above an object must show
  // in its next read, however many reads came before. The leaf sits on its
  // parent, the child, so it reads the child's world values.
  auto* grand = engine.CreateObject("grand");
  auto* parent = engine.CreateObject("parent");
  auto* child = engine.CreateObject("child");
  auto* leaf = engine.CreateObject("leaf");
  auto* other = engine.CreateObject("other");
  parent->SetParent(grand, false);
  child->SetParent(parent, false);
  leaf->SetParent(child, false);
  child->SetLocalPosition({1, 0, 0});
  other->SetLocalPosition({0, 10, 0});
  // The steps build on one another, so their order matters. After the grandparent is scaled by 2,
  // the child's new local (0,-1,0) becomes (0,-2,0), turns 90 degrees to (2,0,0) and lands at
  // (7,0,0) from the grandparent's (5,0,0). `scale` and `zDeg` also carry over from earlier steps.
  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 pos;
    float zDeg;
    Vec3 scale;
  };
  const Step steps[] = {
      {"as made", [] {}, {1, 0, 0}, 0, {1, 1, 1}},
      {"the grandparent moved", [&] { grand->SetLocalPosition({5, 0, 0}); }, {6, 0, 0}, 0, {1, 1, 1}},
      {"the parent turned", [&] { parent->SetLocalRotation(Quat::Euler(0, 0, 90)); }, {5, 1, 0}, 90, {1, 1, 1}},
      {"the grandparent scaled", [&] { grand->SetLocalScale({2, 2, 1}); }, {5, 2, 0}, 90, {2, 2, 1}},
      {"the child moved", [&] { child->SetLocalPosition({0, -1, 0}); }, {7, 0, 0}, 90, {2, 2, 1}},
      {"the parent moved under another", [&] { parent->SetParent(other, false); }, {1, 10, 0}, 90, {1, 1, 1}},
      // Cut loose from a parent in another scene right after the newest write
      // below it was read: its local values become its world ones.
      {"the child taken to another scene",
       [&] {
         // Writes the value the leaf already has: its world place stays that of the child, but a
         // write has now happened below the child.
         leaf->SetLocalPosition({0, 0, 0});
         ExpectNear(leaf->Position(), {1, 10, 0});
         // The parent was moved under `other` a step earlier, so the grandparent no longer has the
         // child below it. Only then does moving the child into the grandparent's scene separate
         // it from its parent.
         engine.DontDestroyOnLoad(grand);
         engine.MoveObjectToScene(child, grand->GetScene());
       },
       {0, -1, 0}, 0, {1, 1, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Each object is read twice, so the second read must give the same answer as the first, which
    // had to notice the change. The leaf is checked against the child's numbers because its own
    // local placement adds nothing.
    for (SceneObject* o : {child, leaf, child, leaf}) {
      ExpectNear(o->Position(), step.pos);
      EXPECT_LT(AngleDiff(o->Rotation().ZDegrees(), step.zDeg), 1e-3f);
      ExpectNear(o->LossyScale(), step.scale);
    }
  }
}

TEST_F(SceneObjects, SettingWorldValuesUnderParentRoundTrips) {
  for (const auto& c : kWorldCases) {
    SCOPED_TRACE(c.name);
    auto* parent = engine.CreateObject("parent");
    Place(parent, c.parent);
    auto* child = engine.CreateObject("child");
    child->SetParent(parent, false);
    // The world values have to be turned back into local ones. Under the moved parent at
    // (10,-5,1), for example, the local position must come out as (-6,-2,1).
    child->SetPosition({4, -7, 2});
    child->SetRotation(Quat::Euler(0, 0, 33));
    // Read only after the rotation was set as well, so setting a world rotation must leave the
    // world position alone.
    ExpectNear(child->Position(), {4, -7, 2});
    EXPECT_LT(AngleDiff(child->Rotation().ZDegrees(), 33), 1e-3f);
  }
}

TEST_F(SceneObjects, SetParentKeepsWorldPlacementUnlessAskedNotTo) {
  auto* parent = engine.CreateObject("parent");
  Place(parent, {{10, 0, 0}, 90, {2, 2, 2}});
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld);
    auto* o = engine.CreateObject("o");
    Place(o, {{3, 4, 0}, 45, {1, 1, 1}});
    o->SetParent(parent, keepWorld);
    EXPECT_EQ(o->Parent(), parent);
    // To stay at (3,4,0), the object needs the local position (2,3.5,0), a local turn of -45
    // degrees and a local scale of 0.5.
    if (keepWorld) {
      ExpectNear(o->Position(), {3, 4, 0});
      EXPECT_LT(AngleDiff(o->Rotation().ZDegrees(), 45), 1e-3f);
      ExpectNear(o->LossyScale(), {1, 1, 1});
    } else {
      ExpectNear(o->LocalPosition(), {3, 4, 0});
      // The kept local (3,4,0) is doubled to (6,8,0), turned to (-8,6,0) and moved by 10 in x.
      ExpectNear(o->Position(), {10 - 8, 6, 0});
      ExpectNear(o->LossyScale(), {2, 2, 2});
    }
    // Back to the root: the world placement is kept again.
    Vec3 world = o->Position();
    o->SetParent(nullptr);
    EXPECT_EQ(o->Parent(), nullptr);
    ExpectNear(o->Position(), world);
  }
  EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(SceneObjects, ChildrenKeepTheirOrderAndMoveBetweenParents) {
  auto* a = engine.CreateObject("a");
  auto* b = engine.CreateObject("b");
  auto* c1 = engine.CreateObject("c1");
  auto* c2 = engine.CreateObject("c2");
  auto* c3 = engine.CreateObject("c3");
  // Children are listed in the order they were attached, and taking one out leaves the others in
  // order.
  for (auto* c : {c1, c2, c3}) c->SetParent(a);
  EXPECT_EQ(a->Children(), (std::vector<SceneObject*>{c1, c2, c3}));
  c2->SetParent(b);
  EXPECT_EQ(a->Children(), (std::vector<SceneObject*>{c1, c3}));
  EXPECT_EQ(b->Children(), (std::vector<SceneObject*>{c2}));
  EXPECT_EQ(c2->Parent(), b);
  // An exact comparison: parented objects have left the root list, and any additional root in the
  // scene would make it fail.
  EXPECT_EQ(a->GetScene()->RootObjects(), (std::vector<SceneObject*>{a, b}));
}

TEST_F(SceneObjects, ParentingUnderOwnDescendantIsRefused) {
  auto* a = engine.CreateObject("a");
  auto* b = engine.CreateObject("b");
  auto* c = engine.CreateObject("c");
  b->SetParent(a);
  c->SetParent(b);
  // c sits below a through b, so this would close a ring with no root. The next call tries the
  // shortest ring, an object under itself. Both must leave the existing links unchanged.
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(c->Parent(), b);
  EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST_F(SceneObjects, ActiveInHierarchyNeedsEveryParentActive) {
  auto* root = engine.CreateObject("root");
  auto* mid = engine.CreateObject("mid");
  auto* leaf = engine.CreateObject("leaf");
  mid->SetParent(root);
  leaf->SetParent(mid);
  struct Case {
    bool root, mid, leaf;
  };
  // Later cases switch objects back on as well as off. A leaf under an inactive root still reports
  // its own flag as true, so the flag and the combined state are checked separately.
  for (Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                 Case{false, false, false}}) {
    root->SetActive(c.root);
    mid->SetActive(c.mid);
    leaf->SetActive(c.leaf);
    EXPECT_EQ(leaf->ActiveSelf(), c.leaf);
    EXPECT_EQ(leaf->ActiveInHierarchy(), c.root && c.mid && c.leaf);
    EXPECT_EQ(mid->ActiveInHierarchy(), c.root && c.mid);
  }
}

TEST_F(SceneObjects, LayerIsKeptPerObject) {
  int pegs = LayerFromName("SceneObjectsPegs");
  auto* a = engine.CreateObject("a");
  auto* b = engine.CreateObject("b");
  EXPECT_EQ(a->Layer(), 0);
  a->SetLayer(pegs);
  EXPECT_EQ(a->Layer(), pegs);
  EXPECT_EQ(b->Layer(), 0);
  // Asking for the same name again must give the same number, not a new layer.
  EXPECT_EQ(LayerFromName("SceneObjectsPegs"), pegs);
}

TEST_F(SceneObjects, FindChildFollowsPaths) {
  auto* root = engine.CreateObject("root");
  auto make = [&](const char* name, SceneObject* parent) {
    auto* o = engine.CreateObject(name);
    o->SetParent(parent);
    return o;
  };
  auto* a1 = make("a", root);
  auto* a2 = make("a", root);  // same name: the path decides
  auto* b = make("b", a1);
  auto* x = make("x", a2);
  auto* c = make("c", b);
  // Path lookup still finds inactive objects, unlike engine.Find.
  b->SetActive(false);
  // A plain "a" gives the first match, but "a/x" must go on to the second "a", as the first has no
  // x. Paths start below the object itself, so "root" finds nothing, and "b" is not found because
  // it is no direct child.
  struct Case {
    const char* path;
    SceneObject* want;
  } cases[] = {
      {"a", a1}, {"a/b", b}, {"a/b/c", c}, {"a/x", x}, {"b", nullptr}, {"a/c", nullptr}, {"a/b/c/d", nullptr},
      {"", nullptr}, {"root", nullptr},
  };
  for (auto& cs : cases) EXPECT_EQ(root->FindChild(cs.path), cs.want) << cs.path;
}

TEST_F(SceneObjects, EngineFindSkipsInactiveAndDestroyed) {
  auto* a = engine.CreateObject("Target");
  EXPECT_EQ(engine.Find("Target"), a);
  EXPECT_EQ(engine.Find("Missing"), nullptr);
  a->SetActive(false);
  auto* b = engine.CreateObject("Target");
  EXPECT_EQ(engine.Find("Target"), b);
  auto* parent = engine.CreateObject("Parent");
  auto* c = engine.CreateObject("Deep");
  c->SetParent(parent);
  EXPECT_EQ(engine.Find("Deep"), c);
  parent->SetActive(false);
  EXPECT_EQ(engine.Find("Deep"), nullptr);
  engine.Destroy(b);
  // No frame has run yet: a destroyed object stops being found at once, and the other "Target" is
  // inactive.
  EXPECT_EQ(engine.Find("Target"), nullptr);
}

TEST_F(SceneObjects, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
  auto* parent = engine.CreateObject("parent");
  auto* child = engine.CreateObject("child");
  auto* grandchild = engine.CreateObject("grandchild");
  auto* sibling = engine.CreateObject("sibling");
  child->SetParent(parent);
  grandchild->SetParent(child);
  AddRecorder(parent, "p");
  AddRecorder(grandchild, "g");
  AddRecorder(sibling, "s");

  struct Killer : Component {
    SceneObject* victim = nullptr;
    bool sawVictimInLateUpdate = false;
    void OnUpdate() override {
      if (victim) GetEngine().Destroy(victim);
    }
    void OnLateUpdate() override {
      // Reading the name shows that the victim still exists later in the same frame, although it
      // is already marked as destroyed.
      if (victim) sawVictimInLateUpdate = victim->Name() == "parent" && victim->IsDestroyed();
    }
  };
  auto* killer = engine.CreateObject("killer")->AddComponent<Killer>();
  killer->victim = parent;

  Ref<SceneObject> rp(parent), rc(child), rg(grandchild), rs(sibling);
  engine.RunFrame(kFrame);
  // The victim is gone by now. Without this reset the killer would use its stale pointer in the
  // second frame below.
  killer->victim = nullptr;
  EXPECT_TRUE(killer->sawVictimInLateUpdate);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rg);
  EXPECT_TRUE(rs);
  // The doomed components still ran the whole frame, then heard Disable and Destroy last.
  Calls p = Only(calls, "p:");
  // Stops the test here if there are too few calls, as the unsigned p.size() - 3 would wrap
  // around.
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[p.size() - 3], "p:PostRender");
  EXPECT_EQ(p[p.size() - 2], "p:Disable");
  EXPECT_EQ(p.back(), "p:Destroy");
  EXPECT_EQ(CountOf(calls, "g:Destroy"), 1);
  EXPECT_EQ(CountOf(calls, "s:Destroy"), 0);
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);

  // Another frame runs cleanly without the dead objects.
  calls.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(Only(calls, "p:").size(), 0u);
  EXPECT_EQ(CountOf(calls, "s:Update"), 1);
}

TEST_F(SceneObjects, DestroyingAChildAndItsParentInOneFrameIsSafe) {
  // The child can be reached twice, by its own request and through its parent. In either order it
  // must hear Destroy exactly once.
  for (bool childFirst : {true, false}) {
    auto* parent = engine.CreateObject("parent");
    auto* child = engine.CreateObject("child");
    child->SetParent(parent);
    AddRecorder(child, "c");
    if (childFirst) engine.Destroy(child);
    engine.Destroy(parent);
    if (!childFirst) engine.Destroy(child);
    engine.RunFrame(kFrame);
    EXPECT_EQ(CountOf(calls, "c:Destroy"), 1);
    calls.clear();
  }
  EXPECT_EQ(engine.ActiveScene()->ObjectCount(), 0);
}

TEST_F(SceneObjects, DestroyFromOnDestroyHappensInTheSameFrameEnd) {
  struct TakesAlong : Component {
    SceneObject* other = nullptr;
    void OnDestroy() override { GetEngine().Destroy(other); }
  };
  auto* a = engine.CreateObject("a");
  auto* b = engine.CreateObject("b");
  auto* c = engine.CreateObject("c");
  // A chain of two links: destroying a asks for b, and only b's own OnDestroy asks for c. Frame
  // end therefore has to keep going until no new requests arrive, since just one frame is run.
  a->AddComponent<TakesAlong>()->other = b;
  b->AddComponent<TakesAlong>()->other = c;
  AddRecorder(c, "c");
  Ref<SceneObject> rb(b), rc(c);
  engine.Destroy(a);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  EXPECT_EQ(CountOf(calls, "c:Destroy"), 1);
}

TEST_F(SceneObjects, DestroyedChildLeavesItsParent) {
  auto* parent = engine.CreateObject("parent");
  auto* child = engine.CreateObject("child");
  child->SetParent(parent);
  engine.Destroy(child);
  // Destroy only marks the child, so it still counts until the frame ends.
  EXPECT_EQ(parent->ChildCount(), 1);
  engine.RunFrame(kFrame);
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_EQ(parent->FindChild("child"), nullptr);
}

TEST_F(SceneObjects, DestroyedComponentGoesAndItsObjectStays) {
  auto* o = engine.CreateObject("o");
  auto* r = AddRecorder(o, "r");
  Ref<Recorder> ref(r);
  // The cast passes the recorder as a plain Component, and the request covers that component
  // alone, not the object holding it.
  engine.Destroy(static_cast<Component*>(r));
  EXPECT_TRUE(ref);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(CountOf(calls, "r:Destroy"), 1);
  EXPECT_EQ(engine.Find("o"), o);
}
