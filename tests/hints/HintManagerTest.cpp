// Spending hints: the report, the level's statistics, the line revealed, the
// button's press during loading and during the level-10 hint tutorial.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "flow/GamePrefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "hints/HintButton.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"

using namespace flowtest;

namespace {
using B = BaseSceneController;

LevelData WithHints(int number, int hints) {
  LevelData l = Level(number);
  for (int i = 0; i < hints; ++i) l.hints.push_back({{0, 2.0f - i}, {1, 1.0f - i}});
  return l;
}

std::vector<LevelData> HintLevels(int count, int hints = 2) {
  std::vector<LevelData> out;
  for (int i = 1; i <= count; ++i) out.push_back(WithHints(i, hints));
  return out;
}

// "Hint_Usage" events of this run in the analytics journal, with "Level" = level as an integer.
int HintEvents(int level) {
  int n = 0;
  for (const auto& r : AnalyticsJournal::Current().Records())
    if (r["type"] == "event" && r["name"] == "Hint_Usage" && r["params"]["Level"].is_number_integer() &&
        r["params"]["Level"] == level)
      ++n;
  return n;
}

void SetTimeInLevel(float seconds) { B::Instance->CurrentMultiSceneController()->TimeSpentInLevel = seconds; }

// A hint button on a canvas of its own, as the interface carries one.
struct TestHintButton {
  HintButton* hint = nullptr;
  engine::UIButton* widget = nullptr;
  engine::Vec2 centre;
};

TestHintButton AddHintButton(GameSession& s) {
  engine::Engine& e = s.Engine();
  engine::SceneObject* canvas = e.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  engine::SceneObject* o = e.CreateObject("Hint");
  o->SetParent(canvas, false);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->Place({0, 1}, {0, 1}, {48, -48}, {160, 160});  // clear of the board taps
  o->AddComponent<engine::UIImage>();
  TestHintButton b;
  b.widget = o->AddComponent<engine::UIButton>();
  b.hint = o->AddComponent<HintButton>();
  s.RunFrame();
  b.centre = rect->ScreenRect().Center();
  return b;
}

}  // namespace

TEST(HintManager, EachHintCountsRevealsALineAndOnlyTheFirstSetsTheTime) {
  GameSession s(Options(FreshDataDir("give_hint"), HintLevels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunFrames(2);
  ASSERT_TRUE(HintManager::Instance);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 0);

  SetTimeInLevel(4.5f);
  HintManager::GiveHint();
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  EXPECT_FLOAT_EQ(HintManager::TimeUntilFirstHint, 4.5f);
  EXPECT_EQ(HintEvents(1), 1);
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 1);
  EXPECT_EQ(HintManager::HintCount(), HintManager::kUnlimitedHints) << "hints never run out";

  SetTimeInLevel(9);
  HintManager::GiveHint();
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 2);
  EXPECT_FLOAT_EQ(HintManager::TimeUntilFirstHint, 4.5f) << "only the first hint sets the time";
  EXPECT_EQ(HintEvents(1), 2);
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 2);
  GameState st = s.State();
  EXPECT_EQ(st.hints.shown, 2);
  EXPECT_EQ(st.hints.total, 2);
  EXPECT_EQ(st.hints.usedThisLevel, 2);
  EXPECT_FLOAT_EQ(st.hints.timeUntilFirstHint, 4.5f);

  // The win reports them and starts the next level's count from nothing.
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 0);
  EXPECT_EQ(HintManager::TimeUntilFirstHint, 0);
  EXPECT_FALSE(HintManager::AnyHintUsed);
}

TEST(HintManager, ARestartDoesNotResetTheStatistics) {
  GameSession s(Options(FreshDataDir("hint_restart"), HintLevels(2)));
  ASSERT_TRUE(ReachPlay(s));
  SetTimeInLevel(2);
  HintManager::GiveHint();
  s.TapKey("D");  // the rope reeled in, as a restart does
  SetTimeInLevel(7);
  HintManager::GiveHint();
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 2);
  EXPECT_FLOAT_EQ(HintManager::TimeUntilFirstHint, 2);
}

TEST(HintManager, WithoutAManagerAHintCountsAndRevealsButRecordsNoTime) {
  GameSession s(Options(FreshDataDir("hint_no_manager"), HintLevels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunFrames(2);
  SetTimeInLevel(3);
  s.Engine().Destroy(HintManager::Instance->Owner());
  s.RunFrame();
  ASSERT_FALSE(HintManager::Instance);
  HintManager::GiveHint();
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  EXPECT_EQ(HintManager::TimeUntilFirstHint, 0);
  EXPECT_FALSE(HintManager::AnyHintUsed);
  EXPECT_EQ(HintEvents(1), 1);
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 1);
  HintManager::WriteHintCount(3);  // nothing to store it in: no effect, no crash
}

TEST(HintManager, NoReportBeforeTheAnalyticsCheckPassed) {
  GameSessionOptions o = Options(FreshDataDir("hint_no_analytics"), HintLevels(2));
  o.analyticsAvailable = false;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  HintManager::GiveHint();
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  EXPECT_EQ(HintEvents(1), 0);
}

TEST(HintButton, APressWhileALevelLoadsDoesNothing) {
  GameSession s(Options(FreshDataDir("hint_loading"), HintLevels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunFrames(2);
  TestHintButton button = AddHintButton(s);
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(B::LevelLoading);
  s.TapScreen(button.centre);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 0);
  EXPECT_EQ(HintEvents(1), 0);
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 0);
}

// The level-10 tutorial holds the rope until the hint button is pressed; the
// press ends it and spends a hint, and the rope can be dragged again.
TEST(HintButton, ThePressDuringTheTutorialEndsItAndSpendsAHint) {
  std::string dir = StartOnLevel("hint_tutorial_press", 10);
  GameSession s(Options(dir, HintLevels(11)));
  ASSERT_TRUE(s.RunUntil([] { return B::CurrentLevelIndex() == 10; }, 60));
  s.RunSeconds(0.5f);
  ASSERT_TRUE(B::IsHintTutorialActive);
  ASSERT_FALSE(s.GetPointer()->IsGameReady);
  TestHintButton button = AddHintButton(s);
  EXPECT_TRUE(button.widget->interactable) << "hints never run out";

  s.TapScreen(button.centre);
  EXPECT_FALSE(B::IsHintTutorialActive);
  EXPECT_TRUE(s.GetPointer()->IsGameReady);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  GameState st = s.State();
  EXPECT_EQ(st.hints.shown, 1);
  EXPECT_FALSE(st.hints.tutorialActive);

  engine::Vec2 end{st.board.ropeEndX, st.board.ropeEndY};
  s.Drag({end, end + engine::Vec2{-1.5f, -0.5f}}, 0.05f);
  s.RunFrames(2);
  GameState after = s.State();
  EXPECT_GT((engine::Vec2{after.board.ropeEndX, after.board.ropeEndY} - end).Length(), 1.0f) << "the rope moves";
}

TEST(HintButton, APressBeforeTheTutorialShowsKeepsItFromHoldingTheRope) {
  std::string dir = StartOnLevel("hint_tutorial_early", 10);
  GameSession s(Options(dir, HintLevels(11)));
  ASSERT_TRUE(s.RunUntil([] { return B::CurrentLevelIndex() == 10; }, 60));
  ASSERT_TRUE(B::IsHintTutorialActive) << "marked at once, shown 0.2 s later";
  TestHintButton button = AddHintButton(s);
  s.TapScreen(button.centre);
  s.RunSeconds(0.5f);
  EXPECT_FALSE(B::IsHintTutorialActive);
  EXPECT_TRUE(s.GetPointer()->IsGameReady);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
}

// The shipped level 10 on a first visit, played as a player would: the
// tutorial holds the rope, a tap on the interface's hint button ends it and
// reveals the first hint line, and the rope can be dragged.
TEST(HintButton, TheShippedLevelTenTutorialEndsWithATapOnTheHintButton) {
  GameSession s(Options(StartOnLevel("hint_tutorial_shipped", 10), {}));
  ASSERT_TRUE(s.Ok()) << s.Error();
  ASSERT_TRUE(s.RunUntil([] { return B::CurrentLevelIndex() == 10; }, 120));
  s.RunSeconds(0.5f);
  ASSERT_TRUE(B::IsHintTutorialActive);
  ASSERT_FALSE(s.GetPointer()->IsGameReady);
  GameState before = s.State();
  ASSERT_GT(before.hints.total, 0);

  engine::SceneObject* hint = s.Engine().Find("Hint");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->GetComponent<HintButton>(), nullptr);
  s.TapScreen(hint->GetComponent<engine::RectTransform>()->ScreenRect().Center());
  GameState after = s.State();
  EXPECT_FALSE(after.hints.tutorialActive);
  EXPECT_EQ(after.hints.shown, 1);
  EXPECT_EQ(after.hints.usedThisLevel, 1);
  EXPECT_TRUE(s.GetPointer()->IsGameReady);

  engine::Vec2 end{after.board.ropeEndX, after.board.ropeEndY};
  s.Drag({end, end + engine::Vec2{0.8f, -0.8f}}, 0.05f);
  s.RunFrames(2);
  GameState dragged = s.State();
  EXPECT_GT((engine::Vec2{dragged.board.ropeEndX, dragged.board.ropeEndY} - end).Length(), 0.5f);
}

// Mashing the interface's hint button: each press reveals a line, with its
// bell, its count and its report, until every line is shown; the presses after
// that are silent and spend nothing.
TEST(HintButton, MashingItOnceEveryLineIsShownPlaysAndCountsNothing) {
  GameSession s(Options(StartOnLevel("hint_mash", 3), HintLevels(4, 3)));
  ASSERT_TRUE(s.RunUntil([] { return B::CurrentLevelIndex() == 3 && !B::LevelLoading; }, 120));
  s.RunFrames(2);
  engine::SceneObject* hint = s.Engine().Find("Hint");
  ASSERT_NE(hint, nullptr);
  engine::Vec2 centre = hint->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  auto bells = [] {
    int n = 0;
    for (const auto& p : engine::Audio::Played()) n += p.clip.rfind("hint_", 0) == 0;
    return n;
  };
  ASSERT_EQ(bells(), 0);
  for (int press = 0; press < 9; ++press) s.TapScreen(centre);
  s.RunFrames(2);
  GameState st = s.State();
  EXPECT_EQ(st.hints.total, 3);
  EXPECT_EQ(st.hints.shown, 3);
  EXPECT_EQ(st.hints.usedThisLevel, 3);
  EXPECT_EQ(HintEvents(3), 3);
  EXPECT_EQ(bells(), 3);
}
