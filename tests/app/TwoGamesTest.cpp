// Two games in one process (tests, the checker, the editor's play-test) keep
// their own parts: whatever one engine's objects registered under a static
// name, the other engine reads its own, and one game's end leaves the other's
// parts alone. The same for the services each game started: its analytics
// logger, hit sender and the records they wrote; the editor's board; the hint
// statistics of the running level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/BgSoundController.h"
#include "board/CirclesParent.h"
#include "board/WallsParent.h"
#include "engine/Engine.h"
#include "flow/DualSceneRender.h"
#include "flow/LevelTransitionSceneController.h"
#include "flow/UltimateSceneManager.h"
#include "flow/WinSequence.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "rope_view/FXController.h"
#include "rope_view/Hand.h"
#include "services/AdManager.h"
#include "services/AnalyticsJournal.h"
#include "services/AnalyticsLogger.h"
#include "ui/EditorScreen.h"
#include "ui/GameCanvas.h"
#include "ui/NoticeCard.h"
#include "ui/SettingsPanel.h"
#include "ui/UISceneManager.h"

namespace {

// The engines in these tests share this setup, so a difference between two of them comes from what
// the test did to each.
engine::EngineConfig NullConfig() {
  engine::EngineConfig c;
  c.backend = engine::EngineConfig::Backend::Null;
  return c;
}

// Hides the component's type behind two functions, so that classes with nothing in common but a
// static Instance can go through the same loop.
struct Part {
  const char* name;
  std::function<engine::Component*(engine::SceneObject*)> add;
  std::function<engine::Component*()> registered;
};

// T must be a component with a static Instance that has get(). Instance is read inside the second
// lambda at each call and not stored here, because the answer changes with the engine that is
// current.
template <class T>
Part PartOf(const char* name) {
  return {name, [](engine::SceneObject* o) -> engine::Component* { return o->AddComponent<T>(); },
          []() -> engine::Component* { return T::Instance.get(); }};
}

// A further component with a static Instance is covered by adding one line here.
const Part kParts[] = {
    PartOf<WallsParent>("WallsParent"),
    PartOf<CirclesParent>("CirclesParent"),
    PartOf<FXController>("FXController"),
    PartOf<DualSceneRender>("DualSceneRender"),
    PartOf<LevelTransitionSceneController>("LevelTransitionSceneController"),
    PartOf<UltimateSceneManager>("UltimateSceneManager"),
    PartOf<LevelHintLoader>("LevelHintLoader"),
    PartOf<AdManager>("AdManager"),
    PartOf<BgSoundController>("BgSoundController"),
    PartOf<GameCanvas>("GameCanvas"),
    PartOf<HintManager>("HintManager"),
    PartOf<UISceneManager>("UISceneManager"),
    PartOf<WinSequence>("WinSequence"),
    PartOf<NoticeCard>("NoticeCard"),
    PartOf<SettingsPanel>("SettingsPanel"),
};

TEST(TwoGames, EachEngineKeepsItsOwnPartsUnderTheStaticNames) {
  for (const Part& part : kParts) {
    SCOPED_TRACE(part.name);
    // The test leans on two rules: a newly built engine becomes the one whose parts the static
    // names give, and RunFrame switches to the engine it runs. Two fresh engines are used for each
    // part, so no part sees another's leftovers.
    engine::Engine first(NullConfig());
    engine::Component* mine = part.add(first.CreateObject(part.name));
    // Checked before any frame has run, so the part must register itself as soon as it is added.
    ASSERT_EQ(part.registered(), mine);
    {
      engine::Engine second(NullConfig());
      EXPECT_EQ(part.registered(), nullptr) << "a new game starts without the first game's part";
      engine::Component* theirs = part.add(second.CreateObject(part.name));
      EXPECT_EQ(part.registered(), theirs);
      // Both engines are alive here, and the frames are run in turn to show that the switch works
      // in both directions and does not lose either part.
      first.RunFrame(1.0f / 60);
      EXPECT_EQ(part.registered(), mine) << "the game running a frame reads its own, still alive";
      second.RunFrame(1.0f / 60);
      EXPECT_EQ(part.registered(), theirs);
    }
    // The second engine was destroyed at the end of the block. This frame makes the first one
    // current again before its part is read; a part cleared by the other engine's end would show
    // up as null.
    first.RunFrame(1.0f / 60);
    EXPECT_EQ(part.registered(), mine) << "the second game's end leaves the first game's part";
  }
}

TEST(TwoGames, EachEngineKeepsItsOwnAnalyticsLoggerAndRecords) {
  engine::Engine first(NullConfig());
  // Puts a logger of a special type into the first engine, handing over its ownership, so that it
  // can be told from the logger a new engine starts with.
  AnalyticsLogger::SetCurrent(std::make_unique<FailingAnalyticsLogger>());
  // Kept to compare addresses. It stays valid through the test because the first engine, which has
  // the logger, outlives the second.
  AnalyticsLogger* firstLogger = &AnalyticsLogger::Current();
  AnalyticsLogger::Current().LogEvent("FirstGame", {});
  {
    engine::Engine second(NullConfig());
    EXPECT_NE(&AnalyticsLogger::Current(), firstLogger);
    // The address check above would also pass for a second FailingAnalyticsLogger, so the type is
    // checked too.
    EXPECT_EQ(dynamic_cast<FailingAnalyticsLogger*>(&AnalyticsLogger::Current()), nullptr)
        << "the second game has the local logger, not the first game's";
    EXPECT_TRUE(AnalyticsJournal::Current().Records().empty()) << "nor the first game's records";
    AnalyticsLogger::Current().LogEvent("SecondGame", {});
    // The hit sender writes to the same journal as the logger, so one event and one hit make two
    // records.
    HitSender::Current().SendScreenHit("Menu");
    EXPECT_EQ(AnalyticsJournal::Current().Records().size(), 2u);
  }
  first.RunFrame(1.0f / 60);
  EXPECT_EQ(&AnalyticsLogger::Current(), firstLogger);
  // A journal shared by both games would hold three records here: one from the first game and two
  // from the second. The event sent through the failing logger is still recorded.
  ASSERT_EQ(AnalyticsJournal::Current().Records().size(), 1u);
  EXPECT_EQ(AnalyticsJournal::Current().Records()[0]["name"], "FirstGame");
}

TEST(TwoGames, EachEngineEditsItsOwnBoard) {
  engine::Engine first(NullConfig());
  EditorWorkspace::Current().savedId = "first";
  EditorWorkspace::Current().notice = "The link's level did not open";
  {
    engine::Engine second(NullConfig());
    EXPECT_TRUE(EditorWorkspace::Current().savedId.empty()) << "a new game starts with an empty editor";
    EXPECT_TRUE(EditorWorkspace::Current().notice.empty());
    // Written while the first engine waits, so that a board shared by both would show "second" in
    // the check at the end.
    EditorWorkspace::Current().savedId = "second";
  }
  first.RunFrame(1.0f / 60);
  EXPECT_EQ(EditorWorkspace::Current().savedId, "first");
  EXPECT_EQ(EditorWorkspace::Current().notice, "The link's level did not open");
}

TEST(TwoGames, EachEngineCountsItsOwnHints) {
  engine::Engine first(NullConfig());
  // These statics read like plain variables, but each engine has values of its own. An int, a
  // float and a bool are changed, so each kind is checked for starting afresh and for coming back.
  ++HintManager::HintsUsedThisLevel;
  HintManager::TimeUntilFirstHint = 4.5f;
  HintManager::AnyHintUsed = true;
  {
    engine::Engine second(NullConfig());
    EXPECT_EQ(HintManager::HintsUsedThisLevel, 0) << "a new game has taken no hints";
    EXPECT_EQ(HintManager::TimeUntilFirstHint, 0.0f);
    EXPECT_FALSE(HintManager::AnyHintUsed);
    // Differs from both the 1 of the first game and the 0 of a new one. If the first game later
    // read 3 the value would have leaked, and if it read 0 it would have been reset.
    HintManager::HintsUsedThisLevel = 3;
  }
  first.RunFrame(1.0f / 60);
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  EXPECT_FLOAT_EQ(HintManager::TimeUntilFirstHint, 4.5f);
  EXPECT_TRUE(HintManager::AnyHintUsed);
}

TEST(TwoGames, EachEngineCountsItsOwnTutorialHands) {
  engine::Engine first(NullConfig());
  Hand::SetHandsCount(2);
  {
    engine::Engine second(NullConfig());
    EXPECT_EQ(Hand::HandsCount(), 0) << "a new game shows no hands, so its arrow tutorial may run";
    // The counts 2, 0 and 1 all differ, so a wrong value at the end tells whether the first game's
    // count was reset or overwritten.
    Hand::SetHandsCount(1);
  }
  first.RunFrame(1.0f / 60);
  EXPECT_EQ(Hand::HandsCount(), 2);
}

}  // namespace
