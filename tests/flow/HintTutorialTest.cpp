// The one-time hint tutorial of level 10.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/KeyValueStore.h"
#include "flow/GamePrefs.h"
#include "flow/ModalPanels.h"

using namespace flowtest;

namespace {

// What a second process would read from the file right now.
int OnDisk(const std::string& dir, const char* key) {
  engine::KeyValueStore other;
  EXPECT_TRUE(other.OpenCopy(dir + "/" + GamePrefs::kFileName));
  EXPECT_EQ(other.CopiedFrom(), dir + "/" + GamePrefs::kFileName);
  return other.GetInt(key, -1);
}
}  // namespace

TEST(HintTutorial, FirstVisitOfLevelTenWritesTheKeyBeforeShowingIt) {
  std::string dir = StartOnLevel("tutorial", 10);
  GameSession s(Options(dir, Levels(11)));
  ASSERT_TRUE(s.RunUntil([] { return BaseSceneController::CurrentLevelIndex() == 10; }, 60));
  // Swapped in: the key is written and on disk, the tutorial is marked active, the rope still free.
  EXPECT_EQ(s.State().Key("Hint_Tutorial_Played"), 1);
  EXPECT_EQ(OnDisk(dir, "Hint_Tutorial_Played"), 1);
  EXPECT_TRUE(BaseSceneController::IsHintTutorialActive);
  ASSERT_NE(s.GetPointer(), nullptr);
  EXPECT_TRUE(s.GetPointer()->IsGameReady);
  // 0.2 s later it shows and holds the rope.
  s.RunSeconds(0.25f);
  EXPECT_TRUE(BaseSceneController::IsHintTutorialActive);
  EXPECT_FALSE(s.GetPointer()->IsGameReady);
  ModalPanels::DisableHintTutorial();
  EXPECT_FALSE(BaseSceneController::IsHintTutorialActive);
  EXPECT_TRUE(s.GetPointer()->IsGameReady);
}

TEST(HintTutorial, ShowsOnlyOnce) {
  std::string dir = StartOnLevel("tutorial_once", 10);
  { GameSession first(Options(dir, Levels(11))); first.RunFrames(30); }
  GameSession again(Options(dir, Levels(11)));
  ASSERT_TRUE(ReachPlay(again));
  again.RunSeconds(0.5f);
  EXPECT_EQ(again.State().level, 10);
  EXPECT_FALSE(BaseSceneController::IsHintTutorialActive);
  EXPECT_TRUE(again.GetPointer()->IsGameReady);
}

TEST(HintTutorial, OtherLevelsShowNone) {
  std::string dir = StartOnLevel("tutorial_other", 9);
  GameSession s(Options(dir, Levels(11)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(0.5f);
  EXPECT_FALSE(BaseSceneController::IsHintTutorialActive);
  EXPECT_EQ(s.State().Key("Hint_Tutorial_Played"), 0);
}
