// The asset registry: the first registry serves every accessor; hint assets by scene name.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "flow/PrefabManager.h"

using engine::Log;
using engine::LogLevel;

namespace {

LevelHint Hint(const std::string& name, float x) { return {name, {{{x, 0}, {x, 1}}}}; }

PrefabManager* MakeRegistry(engine::Engine& e, std::vector<LevelHint> hints, const std::string& pointer = "Pointer") {
  // The fields are filled after AddComponent but before this scope closes; keep the assignments
  // inside it. The engine owns the returned registry, so the pointer is good only while the engine
  // lives.
  engine::Engine::BuildScope scope(e);
  auto* registry = e.CreateObject("PrefabManager")->AddComponent<PrefabManager>();
  registry->LevelHints = std::move(hints);
  registry->PointerPrefab = {pointer};
  return registry;
}

}  // namespace

TEST(PrefabManager, HintsAreFoundByTheirSceneName) {
  engine::Engine e;
  MakeRegistry(e, {Hint("Level 1", 1), Hint("Level 2", 2)});
  ASSERT_NE(PrefabManager::GetLevelHint("Level 2"), nullptr);
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 2")->lines[0][0].x, 2);
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 9"), nullptr);
}

TEST(PrefabManager, ADuplicateHintNameKeepsTheFirstAndTheRest) {
  engine::Engine e;
  // The log is shared by the whole process, so lines from earlier tests would spoil the error
  // count below.
  Log::Clear();
  MakeRegistry(e, {Hint("Level 1", 1), Hint("Level 2", 2), Hint("Level 2", 20), Hint("Level 3", 3)});
  ASSERT_NE(PrefabManager::GetLevelHint("Level 2"), nullptr);
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 2")->lines[0][0].x, 2) << "the first asset stays";
  ASSERT_NE(PrefabManager::GetLevelHint("Level 3"), nullptr) << "later levels keep their hints";
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 3")->lines[0][0].x, 3);
  int errors = 0;
  // The comparison adds 1 for each error line; one repeated name must give exactly one.
  for (const auto& l : Log::Lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

TEST(PrefabManager, ALaterRegistryDoesNotReplaceTheFirst) {
  engine::Engine e;
  MakeRegistry(e, {Hint("Level 1", 1)}, "First");
  MakeRegistry(e, {Hint("Level 1", 100), Hint("Level 5", 5)}, "Second");
  EXPECT_EQ(PrefabManager::GetPointerPrefab().name, "First");
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 1")->lines[0][0].x, 1);
  // A name found only in the second registry stays unknown, so the two are not merged.
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 5"), nullptr);
}

TEST(PrefabManager, NoRegistryGivesEmptyAnswers) {
  // A registry left over from an earlier test's engine would answer here, so this also checks that
  // none outlives its engine.
  engine::Engine e;
  EXPECT_FALSE(PrefabManager::GetRopePrefab().Valid());
  EXPECT_EQ(PrefabManager::GetLevelHint("Level 1"), nullptr);
}
