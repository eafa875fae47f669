// Reminders that came due while the game was closed wait for a break in play:
// the main menu, or the dark screen between two levels. The card shows the
// newest with a count of the others, and its tap does what it offers. And the
// notice, once at start, that a run will not save.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/WidgetQuery.h"
#include "flow/GamePrefs.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "services/ServiceClock.h"
#include "ui/MainMenuController.h"
#include "ui/NoticeCard.h"
#include "ui/ReminderCard.h"
#include "ui/UISceneManager.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

constexpr long long kStart = 1803902400000LL;  // 2027-03-01T12:00:00Z
constexpr long long kDay = 24LL * 3600 * 1000;

Notification Due(long long id, long long fireMs, const std::string& text) {
  Notification n;
  n.id = id;
  n.fireMs = fireMs;
  n.title = "Kaveli";
  n.text = text;
  return n;
}

/// Levels with two hint lines each, so a promised hint shows.
std::vector<LevelData> HintedLevels(int count) {
  std::vector<LevelData> levels = Levels(count);
  for (LevelData& l : levels) l.hints = {{{0, 3}, {1.2f, 1.4f}}, {{1.2f, 1.4f}, {0, 3}}};
  return levels;
}

/// A first start at kStart, then the clock `days` later: the reminders due by then wait for the card.
std::string AwayFor(const std::string& name, int days, int reachedLevel) {
  std::string dir = StartOnLevel(name, reachedLevel);
  ServiceClock::SetForTest(kStart);
  {
    GameSession s(Options(dir, HintedLevels(4)));
    EXPECT_TRUE(ReachPlay(s));
  }
  ServiceClock::SetForTest(kStart + days * kDay + 60000);
  return dir;
}

engine::WidgetInfo Widget(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  return w;
}

bool Listed(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  return engine::FindWidget(s.Engine(), name, w);
}

void Press(GameSession& s, const std::string& name) { s.TapScreen(Widget(s, name).rect.Center()); }

/// The in-game menu's way to the main menu.
void GoToMenu(GameSession& s) {
  Press(s, "Home");
  s.RunSeconds(0.5f);
  Press(s, "Menu");
}

struct ClockReset {
  ~ClockReset() { ServiceClock::SetForTest(-1); }
};

}  // namespace

TEST(ReminderCard, PicksTheNewestAndCountsTheOthers) {
  const std::string a = "one", b = "two", c = "three";
  struct Case {
    const char* what;
    std::vector<Notification> due;
    int newest, others;
  } cases[] = {
      {"nothing due", {}, -1, 0},
      {"one", {Due(1, 10, a)}, 0, 0},
      {"three by fire time", {Due(1, 10, a), Due(2, 30, b), Due(3, 70, c)}, 2, 2},
      {"out of order", {Due(3, 70, c), Due(1, 10, a), Due(2, 30, b)}, 0, 2},
      {"same time: scheduled last", {Due(4, 30, b), Due(9, 30, c), Due(2, 10, a)}, 1, 2},
  };
  for (const Case& k : cases) {
    ReminderPick p = ReminderCard::PickNewest(k.due);
    EXPECT_EQ(p.newest, k.newest) << k.what;
    EXPECT_EQ(p.others, k.others) << k.what;
  }
  EXPECT_EQ(ReminderCard::MoreText(0), "");
  EXPECT_EQ(ReminderCard::MoreText(2), "+2 more");
}

TEST(ReminderCard, SaysWhatItsTapDoes) {
  const std::string day1 = "You had a great run yesterday! Think you can get to the end of the game?";
  const std::string day7 = "Stuck on a level? \xF0\x9F\x92\xA1 Tap here to get your hints!";
  EXPECT_EQ(ReminderCard::ActionFor(day1), ReminderAction::Play);
  EXPECT_EQ(ReminderCard::ActionFor(day7), ReminderAction::Hint);
  EXPECT_EQ(ReminderCard::ActionLabel(ReminderAction::Play, 12), "Play level 12");
  EXPECT_EQ(ReminderCard::ActionLabel(ReminderAction::Hint, 12), "Get a hint");
  // The font has no emoji: the card draws the bulb as its icon, the line breaks
  // where it stood, and the words stand as sent.
  struct {
    std::string in, drawn;
  } texts[] = {{day7, "Stuck on a level?\nTap here to get your hints!"},
               {day1, day1},
               {"\xF0\x9F\x92\xA1 Hints!", "Hints!"},
               {"Hints \xF0\x9F\x92\xA1", "Hints"},
               {"\xF0\x9F\x92\xA1", ""}};
  for (const auto& t : texts) EXPECT_EQ(ReminderCard::DrawnText(t.in), t.drawn) << t.in;
}

TEST(ReminderCard, BreaksItsTextIntoLinesThatFit) {
  auto width = [](const std::string& s) { return static_cast<float>(s.size()); };  // one unit a character
  struct {
    const char* text;
    float max;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {}},
      {"short", 10, {"short"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"  spaced   out  ", 20, {"spaced out"}},
      {"a unbreakableword b", 5, {"a", "unbreakableword", "b"}},
      {"first?\nthen this", 40, {"first?", "then this"}},
      {"\nleading and trailing\n", 40, {"leading and trailing"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReminderCard::WrapLines(c.text, c.max, width), c.lines) << c.text;
}

// Seven days away: all three came due. The level the game resumes on has no
// card over it; the main menu shows the newest with "+2 more", and its tap
// opens the level reached with its first hint line shown.
TEST(ReminderCard, WaitsForTheMenuThenItsTapOpensTheLevelWithAHint) {
  ClockReset reset;
  std::string dir = AwayFor("reminder_menu", 8, 3);
  GameSession s(Options(dir, HintedLevels(4)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(1.5f);
  EXPECT_FALSE(ReminderCard::IsShowing()) << "never over the board";
  EXPECT_FALSE(Listed(s, "ReminderCard"));
  EXPECT_TRUE(ReminderCard::HasWaiting());

  GoToMenu(s);
  ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 240));
  ASSERT_NE(ReminderCard::Instance->Shown(), nullptr);
  EXPECT_EQ(ReminderCard::Instance->Shown()->text, "Stuck on a level? \xF0\x9F\x92\xA1 Tap here to get your hints!");
  EXPECT_EQ(ReminderCard::Instance->Others(), 2);
  s.RunSeconds(0.5f);
  EXPECT_EQ(Widget(s, "ReminderMore").text, "+2 more");
  EXPECT_EQ(Widget(s, "ReminderActionLabel").text, "Get a hint");
  EXPECT_NEAR(Widget(s, "ReminderCard").alpha, 1, 0.01);
  EXPECT_TRUE(Listed(s, "ReminderBulb"));

  Press(s, "ReminderCard");
  ASSERT_TRUE(ReachLevel(s, 3));
  ASSERT_TRUE(s.RunUntil([] { return LevelHintLoader::Instance && LevelHintLoader::Instance->ShownHintCount() == 1; }, 60));
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 1);
  s.RunSeconds(1);
  EXPECT_FALSE(ReminderCard::IsShowing());
  EXPECT_FALSE(ReminderCard::HasWaiting()) << "shown once";
  EXPECT_FALSE(Listed(s, "ReminderCard"));
}

// One day away: only the first came due. Its card plays the level reached, and
// the cross puts a card away with nothing else done.
TEST(ReminderCard, APlayReminderPlaysTheLevelReachedAndTheCrossOnlyCloses) {
  ClockReset reset;
  {
    std::string dir = AwayFor("reminder_play", 1, 2);
    GameSessionOptions o = Options(dir, HintedLevels(4));
    o.startScene = GameSceneNames::kMainMenu;
    GameSession s(o);
    ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 240));
    EXPECT_EQ(ReminderCard::Instance->Others(), 0);
    EXPECT_EQ(ReminderCard::Instance->Action(), ReminderAction::Play);
    s.RunSeconds(0.5f);
    EXPECT_FALSE(Listed(s, "ReminderMore"));
    EXPECT_FALSE(Listed(s, "ReminderBulb"));
    EXPECT_EQ(Widget(s, "ReminderActionLabel").text, "Play level 2");
    Press(s, "ReminderAction");
    ASSERT_TRUE(ReachLevel(s, 2));
    s.RunSeconds(1.2f);
    EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 0) << "no hint was promised";
    EXPECT_FALSE(ReminderCard::IsShowing());
  }
  {
    std::string dir = AwayFor("reminder_cross", 8, 2);
    GameSessionOptions o = Options(dir, HintedLevels(4));
    o.startScene = GameSceneNames::kMainMenu;
    GameSession s(o);
    ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 240));
    s.RunSeconds(0.5f);
    Press(s, "ReminderClose");
    s.RunSeconds(0.5f);
    EXPECT_FALSE(ReminderCard::IsShowing());
    EXPECT_FALSE(Listed(s, "ReminderCard"));
    EXPECT_EQ(MainMenuController::Instance->State, MenuState::MainMenu) << "still on the menu";
    EXPECT_FALSE(MainMenuController::Instance->Leaving());
    EXPECT_EQ(HintManager::HintsUsedThisLevel, 0);
  }
}

// A player who never opens the menu sees the card after their first win, on
// the dark screen of the level change, which stays dark until the card goes;
// "Get a hint" there brings the next level in with its first hint line.
TEST(ReminderCard, BetweenLevelsTheDarkScreenWaitsForTheCard) {
  ClockReset reset;
  std::string dir = AwayFor("reminder_between", 8, 2);
  GameSessionOptions o = Options(dir, HintedLevels(4));
  o.backend = engine::EngineConfig::Backend::Offscreen;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(1);
  EXPECT_FALSE(ReminderCard::IsShowing()) << "not over the board";
  ASSERT_TRUE(WinWithKey(s));
  s.RunSeconds(1.5f);
  EXPECT_FALSE(ReminderCard::IsShowing()) << "not during the win";
  TapBoard(s);
  ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 60));
  EXPECT_TRUE(ReminderCard::Instance->BetweenLevels());
  EXPECT_EQ(ReminderCard::Instance->Level(), 3);
  s.RunSeconds(2);
  engine::SceneObject* fade = UISceneManager::Instance->TransitionWhiteGameObject.get();
  ASSERT_TRUE(fade->ActiveSelf()) << "the screen stays dark under the card";
  EXPECT_NEAR(fade->GetComponent<engine::FullScreenImage>()->tint.a, 1, 0.01);
  EXPECT_EQ(B::CurrentLevelIndex(), 3) << "the next level waits under the dark screen";
  EXPECT_EQ(Widget(s, "ReminderActionLabel").text, "Get a hint");
  EXPECT_TRUE(s.Screenshot(UniqueTempPath("reminder_between_levels.png")));
  Press(s, "ReminderAction");
  ASSERT_TRUE(s.RunUntil([fade] { return !fade->ActiveSelf(); }, 120)) << "bright again once it goes";
  ASSERT_TRUE(ReachLevel(s, 3));
  ASSERT_TRUE(s.RunUntil([] { return LevelHintLoader::Instance && LevelHintLoader::Instance->ShownHintCount() == 1; }, 60));
  s.RunSeconds(1);
  EXPECT_FALSE(ReminderCard::IsShowing());
  EXPECT_FALSE(Listed(s, "ReminderCard"));
  // Shown once: the next win moves straight on.
  ASSERT_TRUE(WinWithKey(s));
  s.RunSeconds(1.5f);
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 4));
  EXPECT_FALSE(ReminderCard::IsShowing());
}

// Seen on the menu, then left through the level panel: it does not come back
// after the next win; and while the level panel is in, it steps aside.
TEST(ReminderCard, SeenOnTheMenuItDoesNotComeBackBetweenLevels) {
  ClockReset reset;
  std::string dir = AwayFor("reminder_seen", 8, 2);
  GameSessionOptions o = Options(dir, HintedLevels(4));
  o.startScene = GameSceneNames::kMainMenu;
  GameSession s(o);
  ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 240));
  s.RunSeconds(0.5f);
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  EXPECT_FALSE(ReminderCard::IsShowing()) << "not over the level panel";
  EXPECT_FALSE(Listed(s, "ReminderCard"));
  Press(s, "Level3");
  ASSERT_TRUE(ReachLevel(s, 3));
  EXPECT_FALSE(ReminderCard::HasWaiting());
  ASSERT_TRUE(WinWithKey(s));
  s.RunSeconds(1.5f);
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 4));
  EXPECT_FALSE(ReminderCard::IsShowing());
}

// A game that finds its save held by another copy plays on that progress in
// memory, and says once on screen (and in the log) that it will not save.
TEST(NoticeCard, ARunThatCannotSaveSaysSoOnceOnScreen) {
  std::string dir = FreshDataDir("not_saving_card");
  {
    GameSession s(Options(dir, Levels(3)));
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_TRUE(WinWithKey(s));
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, 2));
    EXPECT_FALSE(NoticeCard::IsShowing()) << "a saving run says nothing";
  }
  engine::KeyValueStore holder;  // the other copy of the game
  ASSERT_TRUE(holder.Open(dir + "/" + GamePrefs::kFileName));
  engine::Log::Clear();
  GameSession s(Options(dir, Levels(3)));
  ASSERT_TRUE(s.Ok()) << s.Error();
  EXPECT_TRUE(GamePrefs::Store().IsInMemory());
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(s.State().level, 2) << "plays on from the stored progress";
  EXPECT_TRUE(NoticeCard::IsShowing());
  EXPECT_EQ(NoticeCard::Title(), NoticeCard::kNotSavingTitle);
  EXPECT_EQ(NoticeCard::Text(), "Another copy of the game is using this save; this one plays on a copy.");
  int said = 0;
  for (const auto& l : engine::Log::Lines()) said += l.text.find("progress will not be saved") != std::string::npos;
  EXPECT_EQ(said, 1);
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 3));
  EXPECT_EQ(holder.GetInt("LastPlayedLevel"), 2);
  holder.Close();
  engine::KeyValueStore disk;
  ASSERT_TRUE(disk.OpenCopy(dir + "/" + GamePrefs::kFileName));
  EXPECT_EQ(disk.GetInt("LastPlayedLevel"), 2) << "the copy's win stays in memory";
  s.RunSeconds(NoticeCard::kShowSeconds);
  EXPECT_FALSE(NoticeCard::IsShowing());
}
