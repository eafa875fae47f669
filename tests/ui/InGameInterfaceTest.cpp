// The in-game interface through the screen: level arrows and their step table,
// the settled choice, the held interface and its touch areas, the menu, mute,
// the hint count, and touches that begin on a button.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "board/InputHandler.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/ui/Canvas.h"
#include "engine/Input.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "flow/GamePrefs.h"
#include "flow/ModalPanels.h"
#include "hints/HintManager.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
using B = BaseSceneController;

// A missing widget fails the test but does not stop it: the caller gets a default WidgetInfo and
// carries on with that.
engine::WidgetInfo Widget(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  return w;
}

/// A tap at the widget's centre, through the screen like a finger.
void Press(GameSession& s, const std::string& name) { s.TapScreen(Widget(s, name).rect.Center()); }

std::string LevelText(GameSession& s) { return Widget(s, "LevelText").text; }

bool Touchable(GameSession& s, const std::string& name) { return Widget(s, name).touchable; }

/// A game whose store says `reached` levels were reached, playing `level` of `count`.
struct Game {
  // Held by pointer because the session can only be built after the constructor has written the
  // store it will read.
  std::unique_ptr<GameSession> s;
  // The order matters: the reached level is written, flushed and closed before the session opens
  // the same directory. The checks are EXPECT because gtest's fatal ASSERT cannot be used in a
  // constructor.
  Game(const std::string& dir, int count, int reached, int level = 1) {
    std::string d = FreshDataDir(dir);
    EXPECT_TRUE(GamePrefs::Open(d));
    GamePrefs::SetInt(Prefs::LastPlayedLevel, reached);
    GamePrefs::Flush();
    GamePrefs::Close();
    s = std::make_unique<GameSession>(Options(d, Levels(count)));
    EXPECT_TRUE(ReachPlay(*s));
    // The session is loaded onto another level only if it did not already start on the wanted one.
    if (B::CurrentLevelIndex() != level) {
      B::LoadLevel(level);
      EXPECT_TRUE(ReachLevel(*s, level));
    }
    s->RunSeconds(0.5f);  // the buttons' entry animations
  }
};

TEST(LevelArrows, QuickPressesGrowTheStepAndOneLoadFollowsTheLastPress) {
  Game g("arrows", 40, 40);
  GameSession& s = *g.s;
  ASSERT_EQ(LevelText(s), "1 / 40");
  // Steps of 1 for the first four presses, then 2, 2, 3, 3, 4, 4, ...
  std::vector<std::string> seen;
  // The steps add up to 4 x 1 + 2 x 2 + 2 x 3 + 4 x 4 = 30, which takes the text from level 1 to
  // 31. The text changes with each press, while the board stays on level 1.
  for (int i = 0; i < 12; ++i) {
    Press(s, "RightArrow");
    seen.push_back(LevelText(s));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2 / 40", "3 / 40", "4 / 40", "5 / 40", "7 / 40", "9 / 40", "12 / 40",
                                            "15 / 40", "19 / 40", "23 / 40", "27 / 40", "31 / 40"}));
  EXPECT_EQ(UISceneManager::Instance->ArrowClicks(), 12);
  // Nothing loads until the cooldown has run from the last press.
  float cooldown = UISceneManager::Instance->LevelLoadCooldown;
  // Stops a tenth of a second short of the cooldown. A timer counted from the first press instead
  // of the last would be caught here if it had already run out.
  s.RunSeconds(cooldown - 0.1f);
  EXPECT_FALSE(UISceneManager::Instance->IsLevelLoading());
  EXPECT_EQ(B::CurrentLevelIndex(), 1);
  // The load goes directly to the final choice, 31, without visiting the levels the text passed
  // through.
  ASSERT_TRUE(ReachLevel(s, 31, 300));
  EXPECT_EQ(LevelText(s), "31 / 40");
  EXPECT_EQ(UISceneManager::Instance->ArrowClicks(), 0) << "the next choice starts again from steps of 1";
  Press(s, "LeftArrow");
  EXPECT_EQ(LevelText(s), "30 / 40");
}

TEST(LevelArrows, ArrowsStayWithinTheLevelsReachedAndShipped) {
  // The right arrow stops at the smaller of the levels reached and the levels shipped, but never
  // below the level on the board. With 99 reached and 6 shipped the limit is 6; with 0 reached on
  // level 1 it is 1, so both arrows are off.
  struct Case {
    int reached, level;
    const char* arrow;
    int presses;
    const char* text;
    bool leftOn, rightOn;
  } cases[] = {
      {3, 1, "RightArrow", 5, "3 / 6", true, false},   // not past the level reached
      {3, 2, "LeftArrow", 4, "1 / 6", false, true},    // not below 1
      {99, 5, "RightArrow", 3, "6 / 6", true, false},  // a store beyond the shipped levels
      {0, 1, "RightArrow", 1, "1 / 6", false, false},  // nothing reached yet: the level on the board
  };
  for (auto c : cases) {
    Game g("clamp" + std::to_string(c.reached), 6, c.reached, c.level);
    GameSession& s = *g.s;
    // The presses outnumber the levels left in that direction, except in the last case, where
    // there is nowhere to go at all. The surplus has to leave the text at the limit.
    for (int i = 0; i < c.presses; ++i) Press(s, c.arrow);
    std::string at = std::string(c.arrow) + " from " + std::to_string(c.level);
    EXPECT_EQ(LevelText(s), c.text) << at;
    auto* ui = UISceneManager::Instance.get();
    EXPECT_EQ(ui->LeftArrowGameObject->GetComponent<engine::UIButton>()->interactable, c.leftOn) << at;
    EXPECT_EQ(ui->RightArrowGameObject->GetComponent<engine::UIButton>()->interactable, c.rightOn) << at;
    EXPECT_FLOAT_EQ(Widget(s, "RightArrow").alpha, 0) << "the touch area itself is invisible";
  }
}

TEST(HeldInterface, RestartHoldsTheButtonsForTwoSecondsThenGivesThemBack) {
  Game g("restart", 3, 3, 2);
  GameSession& s = *g.s;
  for (const char* n : {"Home", "Restart", "Hint"}) ASSERT_TRUE(Touchable(s, n)) << n;
  Press(s, "Restart");
  EXPECT_TRUE(UISceneManager::Instance->IsHeld());
  for (const char* n : {"Home", "Restart", "Hint"}) EXPECT_FALSE(Touchable(s, n)) << n;
  // A press on a dead area does nothing, and still never reaches the board.
  Press(s, "Restart");
  // Just over the two seconds of the hold. The second press must not have started the hold again,
  // or the buttons would still be dead here.
  s.RunSeconds(2.1f);
  EXPECT_FALSE(UISceneManager::Instance->IsHeld());
  for (const char* n : {"Home", "Restart", "Hint"}) EXPECT_TRUE(Touchable(s, n)) << n << " after the hold";
  int restarts = 0;
  // Adds one for each journal record with the restart's name. The empty default lets records that
  // carry no name pass without an error.
  for (const auto& r : AnalyticsJournal::Current().Records()) restarts += r.value("name", "") == "UI_Interaction_Restart";
  EXPECT_EQ(restarts, 1) << "the press on the dead area was not a restart";
}

TEST(HeldInterface, APanelHoldsTheButtonsAndEscapeClosesItAndRestoresThem) {
  Game g("panel", 3, 3, 2);
  GameSession& s = *g.s;
  // The panel is opened through its own entry point, not by a button, so the hold is shown to come
  // from the panel and not from a press.
  ModalPanels::OpenNoAds();
  s.RunFrames(2);
  EXPECT_TRUE(UISceneManager::Instance->IsNoAdsShown());
  for (const char* n : {"Home", "Restart", "Hint"}) EXPECT_FALSE(Touchable(s, n)) << n;
  s.TapKey("Escape");
  EXPECT_FALSE(UISceneManager::Instance->IsNoAdsShown());
  // The interface's own view of the panel and the scene controller's flag are separate, and Escape
  // has to clear both.
  EXPECT_FALSE(B::IsNoAdsOpen);
  s.RunSeconds(0.5f);
  for (const char* n : {"Home", "Restart", "Hint"}) EXPECT_TRUE(Touchable(s, n)) << n;
}

TEST(HeldInterface, DuringTheHintTutorialOnlyTheHintTakesTouches) {
  Game g("tutorial", 3, 3, 2);
  GameSession& s = *g.s;
  // Sets the shared flag directly, without the level that normally starts the tutorial, and gives
  // the interface two frames to follow it.
  B::IsHintTutorialActive = true;
  s.RunFrames(2);
  EXPECT_FALSE(Touchable(s, "Home"));
  EXPECT_FALSE(Touchable(s, "Restart"));
  EXPECT_TRUE(Touchable(s, "Hint"));
  Press(s, "Hint");
  EXPECT_FALSE(B::IsHintTutorialActive) << "the hint press ends the tutorial";
  s.RunFrames(2);
  EXPECT_TRUE(Touchable(s, "Home"));
  EXPECT_TRUE(Touchable(s, "Restart"));
}

TEST(Menu, HomeOpensAndClosesTheMenuAndAQuickSecondPressIsIgnored) {
  Game g("menu", 3, 3, 2);
  GameSession& s = *g.s;
  auto* ui = UISceneManager::Instance.get();
  EXPECT_FALSE(Touchable(s, "Mute")) << "the menu's buttons sleep while it is closed";
  Press(s, "Home");
  EXPECT_TRUE(ui->IsMenuOpen());
  EXPECT_TRUE(Touchable(s, "Mute"));
  EXPECT_TRUE(ui->EmptyPanel->ActiveSelf());
  Press(s, "Home");  // 2 frames later: within 0.3 s
  EXPECT_TRUE(ui->IsMenuOpen());
  // Presses on Home closer together than 0.3 seconds are ignored, so this wait, like the ones
  // below, is what makes the next press count.
  s.RunSeconds(0.3f);
  Press(s, "Home");
  EXPECT_FALSE(ui->IsMenuOpen());
  EXPECT_FALSE(ui->EmptyPanel->ActiveSelf());
  // Escape closes an open menu, and a tap beside the menu does too.
  s.RunSeconds(0.3f);
  Press(s, "Home");
  s.RunSeconds(0.3f);
  s.TapKey("Escape");
  EXPECT_FALSE(ui->IsMenuOpen());
  s.RunSeconds(0.3f);
  Press(s, "Home");
  s.RunSeconds(0.3f);
  s.TapScreen({270, 500});
  EXPECT_FALSE(ui->IsMenuOpen());
}

TEST(Menu, MuteMarksTheButtonAndSwitchesTheSound) {
  Game g("mute", 3, 3, 2);
  GameSession& s = *g.s;
  Press(s, "Home");
  s.RunSeconds(0.4f);
  bool before = B::SoundMute;
  Press(s, "Mute");
  EXPECT_NE(B::SoundMute, before);
  engine::WidgetInfo mark;
  // The mark is active exactly when the sound is muted, so the lookup's result is compared with
  // the flag and not with a fixed value.
  EXPECT_EQ(engine::FindWidget(s.Engine(), "Muted", mark), B::SoundMute);
  Press(s, "Mute");
  EXPECT_EQ(B::SoundMute, before);
  // The second press restores the starting state, so this also requires that the game began with
  // its sound on.
  EXPECT_FALSE(engine::FindWidget(s.Engine(), "Muted", mark));
}

TEST(Interface, TheHintCountReadsInfinityAndTheLevelTextTheLevel) {
  Game g("count", 3, 3, 2);
  GameSession& s = *g.s;
  // The three bytes are the infinity sign in UTF-8. The count shows it in place of a number when
  // hints are unlimited.
  EXPECT_EQ(Widget(s, "HintCount").text, "\xE2\x88\x9E");
  EXPECT_EQ(UISceneManager::HintCountText(HintManager::kUnlimitedHints), "\xE2\x88\x9E");
  EXPECT_EQ(UISceneManager::HintCountText(3), "3");
  EXPECT_EQ(LevelText(s), "2 / 3");
}

TEST(Interface, ADragThatBeginsOnAButtonNeverMovesTheRope) {
  Game g("drag", 3, 3, 2);
  GameSession& s = *g.s;
  BoardState before = s.State().board;
  engine::Vec2 ropeEnd = s.WorldToScreen({before.ropeEndX, before.ropeEndY});
  engine::Vec2 start = Widget(s, "Restart").rect.Center();
  // Counts the frames in which the board's input handler sees a touch. Comparing only the rope's
  // end would miss a touch that was noticed but moved nothing.
  int boardFrames = 0;
  s.TouchScreen(GameSession::Phase::Down, start);
  s.RunFrame();
  // Off the button, over the rope end, and on up the board.
  for (int i = 1; i <= 40; ++i) {
    // For 30 steps the finger goes straight from the button to the rope's end: step 15 is halfway
    // and step 30 is on it. Ten more steps of 20 pixels take it 200 further, the point where it is
    // released.
    engine::Vec2 at = i <= 30 ? start + (ropeEnd - start) * (i / 30.0f) : ropeEnd + engine::Vec2{0, 20.0f * (i - 30)};
    s.TouchScreen(GameSession::Phase::Move, at);
    s.RunFrame();
    boardFrames += InputHandler::IsTouching();
  }
  s.TouchScreen(GameSession::Phase::Up, ropeEnd + engine::Vec2{0, 200});
  s.RunFrames(2);
  EXPECT_EQ(boardFrames, 0) << "the board never hears of the touch";
  BoardState after = s.State().board;
  EXPECT_FLOAT_EQ(after.ropeEndX, before.ropeEndX);
  EXPECT_FLOAT_EQ(after.ropeEndY, before.ropeEndY);
  EXPECT_EQ(after.attachCount, before.attachCount);
}

TEST(Interface, StaticOperationsWithoutAnInterfaceDoNothing) {
  // No session is made in this test. With the instance cleared, each static call below has to
  // return quietly instead of reaching through a null interface.
  UISceneManager::Instance = nullptr;
  UISceneManager::SetLevelText(3);
  UISceneManager::SetHintCount(2);
  UISceneManager::GoHintRestartButton();
  UISceneManager::GameFinished();
  UISceneManager::ResetGameFinished();
  UISceneManager::ActivateHintTutorialHand();
  UISceneManager::DisableHintTutorialHand();
  UISceneManager::BringNoAdsPurchase();
  UISceneManager::CloseNoAdsPurchase();
  UISceneManager::BringNoHints();
  UISceneManager::CloseNoHints();
  UISceneManager::BringAsyncWait();
  UISceneManager::CloseAsync();
  UISceneManager::UIButtonsChangeTransparency();
  UISceneManager::StartLevelTransition(engine::Routine(), false);
  // None of the calls may have created an interface on its own either.
  EXPECT_EQ(UISceneManager::Instance.get(), nullptr);
}

}  // namespace

namespace {

TEST(Pause, ThePausedGameShowsADimmedScreenWithAWordAndHidesItOnResume) {
  Game g("pause", 3, 3, 2);
  GameSession& s = *g.s;
  engine::WidgetInfo w;
  EXPECT_FALSE(engine::FindWidget(s.Engine(), "PauseText", w));
  s.Engine().SetPaused(true);
  // No frame is run after pausing, so the screen has to be up as soon as SetPaused returns; the
  // same goes for hiding it on resume.
  ASSERT_TRUE(engine::FindWidget(s.Engine(), "PauseText", w));
  EXPECT_EQ(w.text, "PAUSED");
  ASSERT_TRUE(engine::FindWidget(s.Engine(), "PauseScreen", w));
  EXPECT_NEAR(w.rect.w, 540, 0.5f) << "it covers the screen";
  EXPECT_TRUE(w.touchable) << "nothing under it can be pressed";
  // This searches the raw text, so the single space after the colon is part of what is checked.
  EXPECT_NE(s.StateJson().find("\"paused\": true"), std::string::npos);
  s.Engine().SetPaused(false);
  EXPECT_FALSE(engine::FindWidget(s.Engine(), "PauseScreen", w));
}

}  // namespace

namespace {
// Climbs from the object through its parents to the nearest canvas and returns that canvas's sort
// order. An object under no canvas, or a null one, gives -1000.
int CanvasOrderOf(engine::SceneObject* o) {
  for (; o; o = o->Parent())
    if (auto* c = o->GetComponent<engine::Canvas>()) return c->sortOrder;
  return -1000;
}
}  // namespace

TEST(HeldInterface, TheHintTutorialKeepsTheHintButtonBrightAboveTheDimming) {
  std::string dir = StartOnLevel("tutorial_spotlight", 10);
  GameSession s(Options(dir, Levels(11)));
  // Unlike the test that sets the flag by hand, this one lets level 10 start the tutorial itself;
  // the flag is checked once the scene has had time to settle.
  ASSERT_TRUE(s.RunUntil([] { return B::CurrentLevelIndex() == 10; }, 60));
  s.RunSeconds(0.6f);
  ASSERT_TRUE(B::IsHintTutorialActive);
  auto* ui = UISceneManager::Instance.get();
  const int dimOrder = B::Instance->Effects().TransparentSpriteForBlur->GetComponent<engine::FullScreenImage>()->order;
  EXPECT_GT(CanvasOrderOf(ui->HintButtonGameObject.get()), dimOrder) << "the hint button is drawn over the dimming";
  EXPECT_GT(CanvasOrderOf(ui->HintTutorialHand.get()), dimOrder) << "and so is the hand that points at it";
  EXPECT_LT(CanvasOrderOf(ui->RestartButtonGameObject.get()), dimOrder) << "the rest stays under it";
  // Taken while the button is lifted above the dimming, to be compared with its place after it
  // returns to the bars.
  engine::Rect before = Widget(s, "Hint").rect;
  Press(s, "Hint");
  EXPECT_FALSE(B::IsHintTutorialActive) << "the lifted button still takes the press";
  s.RunSeconds(0.5f);
  // Lifting moved the button out of the bars' canvas, so the end of the tutorial has to give it
  // back to its old parent, without shifting it on the screen.
  EXPECT_EQ(ui->HintButtonGameObject->Parent(), ui->InterfaceCanvasGameObject.get()) << "back with the bars";
  engine::Rect after = Widget(s, "Hint").rect;
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
}
