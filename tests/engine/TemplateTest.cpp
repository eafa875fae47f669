/*
 * Checks that instantiating a template builds a separate object tree on each call, puts it in the
 * right scene, and logs an error and gives null for an unknown name. The fixture registers one
 * builder, which receives a root object and adds a component and a recorded child to it. What ran
 * at creation is read from a size captured in OnCreate and from the recorder's entries in calls.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// sizeAtCreate starts at -1, so an OnCreate that never ran (-1) can be told from one that ran
// before size was set (0).
struct Tagged : Component {
  int size = 0;
  int sizeAtCreate = -1;
  void OnCreate() override { sizeAtCreate = size; }
};

struct TemplateCopies : EngineTest {
  void SetUp() override {
    engine.GetTemplates().Register("Peg", [this](SceneObject& root) {
      // size is set only after AddComponent has returned, yet OnCreate must see 3, so creation
      // callbacks have to wait for the builder.
      root.AddComponent<Tagged>()->size = 3;
      auto* ring = root.GetEngine().CreateObject("Ring", root.GetScene());
      ring->SetParent(&root, false);
      ring->SetLocalPosition({0, 1, 0});
      AddRecorder(ring, "ring");
    });
  }
};

}  // namespace

TEST_F(TemplateCopies, InstantiateBuildsAFreshNamedTree) {
  SceneObject* a = engine.Instantiate("Peg");
  SceneObject* b = engine.Instantiate(Template{"Peg"});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "Peg(Clone)");
  EXPECT_EQ(b->Name(), "Peg(Clone)");
  ASSERT_NE(a->FindChild("Ring"), nullptr);
  EXPECT_NE(a->FindChild("Ring"), b->FindChild("Ring"));
  // Fields the builder set are in place when OnCreate runs.
  EXPECT_EQ(a->GetComponent<Tagged>()->sizeAtCreate, 3);
  EXPECT_EQ(CountOf(calls, "ring:Create"), 2);

  // Changing one copy leaves the other alone.
  a->FindChild("Ring")->SetLocalPosition({5, 5, 0});
  a->GetComponent<Tagged>()->size = 9;
  ExpectNear(b->FindChild("Ring")->LocalPosition(), {0, 1, 0});
  EXPECT_EQ(b->GetComponent<Tagged>()->size, 3);
}

TEST_F(TemplateCopies, InstantiateUnderParentJoinsItsScene) {
  auto& list = engine.Scenes();
  list.Add("Board", [](Engine& e, Scene& s) { e.CreateObject("BoardRoot", &s); });
  list.Add("Other", nullptr);
  Scene* board = engine.LoadSceneNow(0, LoadSceneMode::Single);
  Scene* other = engine.LoadSceneNow(1, LoadSceneMode::Additive);
  SceneObject* boardRoot = board->RootObjects().at(0);
  boardRoot->SetLocalPosition({10, 0, 0});

  // The scene argument and the parent disagree here, and the parent wins for the copy and its
  // child alike. The ring ends up at (10 + 0, 0 + 1, 0).
  SceneObject* copy = engine.Instantiate("Peg", other, boardRoot);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), boardRoot);
  EXPECT_EQ(copy->GetScene(), board);
  EXPECT_EQ(copy->FindChild("Ring")->GetScene(), board);
  ExpectNear(copy->FindChild("Ring")->Position(), {10, 1, 0});

  SceneObject* loose = engine.Instantiate("Peg", other);
  EXPECT_EQ(loose->GetScene(), other);
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST_F(TemplateCopies, UnknownTemplateLogsAnErrorAndGivesNull) {
  Log::Clear();
  EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
  EXPECT_EQ(engine.Instantiate(Template{}), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error, "Unknown template: Nope"), 1);
  // The message for "Nope" begins with this same text, so a count of 1 also shows that Count does
  // not match by prefix.
  EXPECT_EQ(Log::Count(LogLevel::Error, "Unknown template: "), 1);
  EXPECT_TRUE(calls.empty());
}
