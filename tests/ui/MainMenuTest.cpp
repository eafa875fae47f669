// The main menu and its level select: scene numbers while the menu is current,
// the panels and their buttons, the carousel's settle rules and focus, the page
// numbering from the shipped level count, and the kept canvases.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/WidgetQuery.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/UISceneManager.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

GameSessionOptions MenuOptions(const std::string& dir, int levels) {
  GameSessionOptions o = Options(dir, Levels(levels));
  o.startScene = GameSceneNames::kMainMenu;
  return o;
}

/// Runs until the menu is swapped in and its pages are numbered.
bool ReachMenu(GameSession& s) {
  // The checks run from left to right, so each pointer is tested before it is used. A live
  // controller alone is not enough: the buttons must already carry their level names, and the menu
  // must be the current scene, or a press could come too early.
  return s.RunUntil([] {
    auto* c = LevelSelectController::Instance.get();
    return MainMenuController::Instance && c && !c->LevelSelectBlueprints.empty() &&
           c->LevelSelectBlueprints[0]->LevelButtons[0]->Name() == "Level1" && B::Instance &&
           B::Instance->CurrentLevel() && B::Instance->CurrentLevel()->Name() == GameSceneNames::kMainMenu;
  }, 120);
}

engine::WidgetInfo Widget(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  return w;
}

void Press(GameSession& s, const std::string& name) { s.TapScreen(Widget(s, name).rect.Center()); }

// The ASSERT returns from this helper only, so after a failure the calling test still goes on. The
// half second lets the panel finish its slide before anything on it is pressed.
void OpenLevelPanel(GameSession& s) {
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  ASSERT_EQ(MainMenuController::Instance->State, MenuState::LevelMenu);
}

/// A finger swipe across the screen, `dx` pixels per frame for `frames` frames.
void Swipe(GameSession& s, float dxPerFrame, int frames) {
  // One move and one frame at a time, so the carousel sees a steady speed and not a single jump.
  // The finger is lifted where the last move left it.
  engine::Vec2 p{270, 500};
  s.TouchScreen(GameSession::Phase::Down, p);
  s.RunFrame();
  for (int i = 0; i < frames; ++i) {
    p.x += dxPerFrame;
    s.TouchScreen(GameSession::Phase::Move, p);
    s.RunFrame();
  }
  s.TouchScreen(GameSession::Phase::Up, p);
  s.RunFrame();
}

}  // namespace

TEST(SceneNumbers, NamedAndOutsideScenesAreNoLevel) {
  GameSession s(Options(FreshDataDir("numbers"), Levels(5)));
  ASSERT_TRUE(ReachPlay(s));
  // Level scenes start at number 3, so level is scene minus 2 within the shipped range: scene 3 is
  // level 1 and scene 7 is level 5. With five levels, scene 8 is already outside and gives 0, as
  // do the numbers below 3.
  struct Case {
    int scene, level;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {7, 5}, {8, 0}};
  for (auto c : cases) EXPECT_EQ(B::LevelOfScene(c.scene), c.level) << "scene " << c.scene;
  EXPECT_EQ(B::SceneAfter(s.Engine().SceneByNumber(3)), 4);
  EXPECT_EQ(B::SceneAfter(nullptr), 3) << "after a scene that is not a level comes the first level";
}

TEST(SceneNumbers, TheMainMenuAsCurrentSceneGivesNoNegativeLevel) {
  // The store stands on level 4, yet with the menu current the index must be 0 and the next level
  // 1: the numbers come from the scene on show, not from the store.
  GameSession s(MenuOptions(StartOnLevel("menu_numbers", 4), 5));
  ASSERT_TRUE(ReachMenu(s));
  EXPECT_EQ(B::CurrentLevelIndex(), 0);
  EXPECT_EQ(B::NextLevelIndex(), 1);
  EXPECT_EQ(B::SceneAfter(B::Instance->CurrentLevel()), 3);
  EXPECT_EQ(s.GetPointer(), nullptr);
  // The interface waits hidden under the menu.
  EXPECT_FALSE(UISceneManager::Instance->InterfaceCanvasGameObject->ActiveSelf());
}

TEST(MainMenu, PlayLoadsTheFirstLevelAndBringsTheInterfaceBack) {
  // Starting with level 3 in the store shows that Play begins at level 1 and does not resume.
  GameSession s(MenuOptions(StartOnLevel("play", 3), 5));
  ASSERT_TRUE(ReachMenu(s));
  Press(s, "Play");
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(B::CurrentLevelIndex(), 1);
  EXPECT_EQ(MainMenuController::Instance, nullptr) << "the menu was swapped out";
  EXPECT_TRUE(UISceneManager::Instance->InterfaceCanvasGameObject->ActiveSelf());
}

TEST(MainMenu, PanelsSlideAndTheWayBackFreezesTheCarousel) {
  GameSession s(MenuOptions(FreshDataDir("slide"), 5));
  ASSERT_TRUE(ReachMenu(s));
  // The widget named "MainMenu" is the way back on the level panel, so its place and alpha stand
  // for that panel.
  EXPECT_NEAR(Widget(s, "MainMenu").alpha, 0, 1e-4f) << "the level panel waits unseen from the menu's first frames";
  EXPECT_GE(Widget(s, "MainMenu").rect.x, 540) << "off the screen's right edge";
  EXPECT_FALSE(LevelSelectController::Instance->CanMove());
  OpenLevelPanel(s);
  EXPECT_TRUE(LevelSelectController::Instance->CanMove());
  Press(s, "MainMenu");
  s.RunSeconds(0.5f);
  EXPECT_EQ(MainMenuController::Instance->State, MenuState::MainMenu);
  EXPECT_FALSE(LevelSelectController::Instance->CanMove());
  // The options state has no panel to go to: the request leaves the state as it was and writes one
  // debug line, which is counted here.
  MainMenuController::Instance->ChangeMenuState(MenuState::OptionsMenu);
  EXPECT_EQ(MainMenuController::Instance->State, MenuState::MainMenu);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Debug, "DAFUQ!"), 1);
}

TEST(MainMenu, PickingALevelFromTheMainPanelDoesNothing) {
  GameSession s(MenuOptions(FreshDataDir("main_pick"), 5));
  ASSERT_TRUE(ReachMenu(s));
  // Called while the main panel is in front. A pick is taken only from the level panel, so after
  // 1.5 s the menu is still current and no departure has begun.
  MainMenuController::LoadLevelWithFadeOut(3);
  s.RunSeconds(1.5f);
  EXPECT_EQ(B::Instance->CurrentLevel()->Name(), GameSceneNames::kMainMenu);
  EXPECT_FALSE(MainMenuController::Instance->Leaving());
}

TEST(MainMenu, ALevelButtonLoadsThatLevelNeverAnotherScene) {
  struct Case {
    // A number outside the shipped levels is brought to the nearest one: 43 becomes 5 and 0
    // becomes 1.
    int asked, loaded;
  } cases[] = {{1, 1}, {4, 4}, {43, 5}, {0, 1}};
  for (auto c : cases) {
    GameSession s(MenuOptions(FreshDataDir("pick"), 5));
    ASSERT_TRUE(ReachMenu(s));
    OpenLevelPanel(s);
    // Called directly, because no button exists for numbers such as 43 or 0.
    MainMenuController::LoadLevelWithFadeOut(c.asked);
    s.RunSeconds(0.9f);
    EXPECT_EQ(B::Instance->CurrentLevel()->Name(), GameSceneNames::kMainMenu) << "the load waits for the fade";
    ASSERT_TRUE(ReachPlay(s)) << c.asked;
    EXPECT_EQ(B::CurrentLevelIndex(), c.loaded) << c.asked;
  }
}

TEST(MainMenu, PressingANumberedButtonPlaysItsLevel) {
  GameSession s(MenuOptions(FreshDataDir("press"), 30));
  ASSERT_TRUE(ReachMenu(s));
  OpenLevelPanel(s);
  // Goes through the real button, so the name, the place on the page and the level it loads must
  // all agree.
  Press(s, "Level5");
  ASSERT_TRUE(ReachPlay(s, 200));
  EXPECT_EQ(B::CurrentLevelIndex(), 5);
}

TEST(LevelSelect, PagesComeFromTheLevelCountAndNumberOnAcrossPages) {
  struct Case {
    // Twelve levels fill a page and a started page counts in full: 12 give one page, 13 give two,
    // and 30 give three.
    int levels, pages;
  } cases[] = {{1, 1}, {12, 1}, {13, 2}, {30, 3}, {60, 5}};
  for (auto c : cases) EXPECT_EQ(LevelSelectController::PageCount(c.levels), c.pages) << c.levels;

  GameSession s(MenuOptions(FreshDataDir("pages"), 30));
  ASSERT_TRUE(ReachMenu(s));
  auto& pages = LevelSelectController::Instance->LevelSelectBlueprints;
  ASSERT_EQ(pages.size(), 3u);
  // Reads the number the player sees, which is kept apart from the button object's own name.
  auto label = [](engine::SceneObject* b) {
    return b->FindChild("LevelText")->GetComponent<engine::UIText>()->text;
  };
  EXPECT_EQ(label(pages[0]->LevelButtons[0].get()), "1");
  EXPECT_EQ(label(pages[1]->LevelButtons[0].get()), "13");
  EXPECT_EQ(pages[1]->LevelButtons[1]->Name(), "Level14");
  // Two full pages cover 24 levels, so the sixth button of the third page is level 30. The seventh
  // would be 31; it exists on the page but is switched off.
  EXPECT_EQ(label(pages[2]->LevelButtons[5].get()), "30");
  EXPECT_TRUE(pages[2]->LevelButtons[5]->ActiveSelf());
  EXPECT_FALSE(pages[2]->LevelButtons[6]->ActiveSelf()) << "no button past the last level";
}

TEST(LevelSelect, NearestPageRoundsAtHalfAPage) {
  struct Case {
    // A position that grows towards later pages, the opposite sign of PanelX. At 720 the answer is
    // still page 1 and at 730 it is 2, so the exact half stays with the lower page. Left of the
    // first page, as at -200, the answer is 0.
    float u;
    int page;
  } cases[] = {{700, 1}, {730, 2}, {720, 1}, {-200, 0}, {0, 0}, {241, 1}};
  for (auto c : cases) EXPECT_EQ(LevelSelectController::NearestPage(c.u), c.page) << c.u;
}

TEST(LevelSelect, ASwipeSettlesOnTheNextPageAfterTheWaitAndFocusesIt) {
  GameSession s(MenuOptions(FreshDataDir("swipe"), 30));
  ASSERT_TRUE(ReachMenu(s));
  OpenLevelPanel(s);
  auto* c = LevelSelectController::Instance.get();
  EXPECT_EQ(c->FocusedPage(), 0);
  // Twelve moves of 45 pixels make 540, one screen's width to the left, which brings the second
  // page in.
  Swipe(s, -45, 12);
  float released = c->PanelX();
  EXPECT_LT(released, 0);
  // Coasting first: no settle during the wait after the last input.
  s.RunSeconds(0.1f);
  // Compared with the exact resting place: right after the release the panel is still moving on
  // its own and must not have been snapped there yet.
  EXPECT_NE(c->PanelX(), -LevelSelectController::kPageSpacing);
  s.RunSeconds(0.8f);
  EXPECT_FLOAT_EQ(c->PanelX(), -LevelSelectController::kPageSpacing);
  EXPECT_EQ(c->FocusedPage(), 1);
  EXPECT_TRUE(c->LevelSelectBlueprints[1]->Focused());
  EXPECT_FALSE(c->LevelSelectBlueprints[0]->Focused());
  // The focus changes as soon as the page settles, but the buttons take longer to fade, so the
  // alphas are read only after this extra time.
  s.RunSeconds(1.5f);
  EXPECT_GT(Widget(s, "Level13").alpha, 0.9f) << "the focused page's buttons fade in";
  EXPECT_LT(Widget(s, "Level1").alpha, 0.5f) << "the page that lost the focus fades back";
  EXPECT_GT(Widget(s, "Level1").alpha, 0.2f) << "and stays in sight for the next swipe";
}

TEST(LevelSelect, SmallMovementsKeepTheSpeedAndTheLastPageIsTheLimit) {
  GameSession s(MenuOptions(FreshDataDir("limits"), 30));
  ASSERT_TRUE(ReachMenu(s));
  OpenLevelPanel(s);
  auto* c = LevelSelectController::Instance.get();
  // Three pixels a frame stay inside the dead zone even though they add up to 60, so it is the
  // movement per frame that counts and not the whole distance.
  Swipe(s, -3, 20);
  EXPECT_FLOAT_EQ(c->PanelSpeed(), 0) << "movements within the dead zone leave the speed as it was";
  // Far past the last page, and far to the right of the first: never an empty page.
  Swipe(s, -60, 60);
  s.RunSeconds(1.5f);
  // Thirty levels give pages 0 to 2, so two spacings are the furthest resting place, although the
  // finger travelled 3600 pixels.
  EXPECT_FLOAT_EQ(c->PanelX(), -2 * LevelSelectController::kPageSpacing);
  EXPECT_EQ(c->FocusedPage(), 2);
  // The same distance back ends at exactly 0, the first page, and not in the empty space before
  // it.
  Swipe(s, 60, 60);
  s.RunSeconds(1.5f);
  EXPECT_FLOAT_EQ(c->PanelX(), 0);
  EXPECT_EQ(c->FocusedPage(), 0);
}

TEST(LevelSelect, ASwipeReleasedOnAButtonPicksNothing) {
  GameSession s(MenuOptions(FreshDataDir("swipe_release"), 30));
  ASSERT_TRUE(ReachMenu(s));
  OpenLevelPanel(s);
  engine::Vec2 p = Widget(s, "Level5").rect.Center();
  s.TouchScreen(GameSession::Phase::Down, p);
  s.RunFrame();
  // The finger jumps between 20 pixels right and 20 left of the button's centre and is then lifted
  // exactly where it went down. The start and end points look like a tap, so only the movement in
  // between can mark this as a swipe.
  for (int i = 0; i < 6; ++i) {
    s.TouchScreen(GameSession::Phase::Move, {p.x - 20.0f * static_cast<float>(i % 2 ? 1 : -1), p.y});
    s.RunFrame();
  }
  s.TouchScreen(GameSession::Phase::Move, p);
  s.RunFrame();
  s.TouchScreen(GameSession::Phase::Up, p);
  s.RunFrame();
  EXPECT_FALSE(MainMenuController::Instance->Leaving());
}

TEST(LevelSelect, OpensOnTheReachedLevelsPageWithWonMarks) {
  std::string dir = StartOnLevel("reached", 14);
  // The store is opened once more to add the won mark, then flushed and closed again before the
  // session starts on it.
  ASSERT_TRUE(GamePrefs::Open(dir));
  GamePrefs::SetLevelWon(13);
  GamePrefs::Flush();
  GamePrefs::Close();
  GameSession s(MenuOptions(dir, 30));
  ASSERT_TRUE(ReachMenu(s));
  s.RunFrames(3);
  auto* c = LevelSelectController::Instance.get();
  // Level 14 lies on the second page, index 1, which holds 13 to 24. The panel is already at that
  // page's place, without any swipe.
  EXPECT_EQ(c->FocusedPage(), 1);
  EXPECT_FLOAT_EQ(c->PanelX(), -LevelSelectController::kPageSpacing);
  auto& page = c->LevelSelectBlueprints[1];
  // The first button here is level 13, which was marked as won; level 14 beside it was only
  // reached and must show no mark.
  EXPECT_TRUE(page->LevelButtons[0]->FindChild("WonMark")->ActiveSelf());
  EXPECT_FALSE(page->LevelButtons[1]->FindChild("WonMark")->ActiveSelf());
}

TEST(LevelSelect, AWinWritesTheLevelsWonKey) {
  GameSession s(Options(FreshDataDir("won_key"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_FALSE(GamePrefs::LevelWon(1));
  s.TapKey("S");
  ASSERT_TRUE(s.RunUntil([] { return B::IsGameWin; }, 600));
  // The win flag comes first and the key is written in a later step, so a few frames pass before
  // the store is looked at.
  s.RunFrames(5);
  EXPECT_TRUE(GamePrefs::LevelWon(1));
  // Nothing may be left waiting in memory, or the won mark could be lost if the game ended now.
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges()) << "written with the statistics step's flush";
  EXPECT_FALSE(GamePrefs::LevelWon(2));
}

TEST(MainMenu, RepeatedVisitsReuseTheKeptCanvasesAndKeepALiveInstance) {
  GameSession s(MenuOptions(FreshDataDir("visits"), 5));
  ASSERT_TRUE(ReachMenu(s));
  // The pointer is kept across the visits so that the canvas can be recognised as the very same
  // object after the menu has been left and loaded again.
  engine::SceneObject* kept = MainMenuController::Instance->BackToMenuCanvas();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Name(), "Canvas(Clone)");
  OpenLevelPanel(s);
  MainMenuController::LoadLevelWithFadeOut(2);
  ASSERT_TRUE(ReachPlay(s, 200));
  EXPECT_TRUE(kept->ActiveSelf()) << "the pick switches the kept canvas on";
  // Back through the in-game menu's main-menu button.
  UISceneManager::Instance->MainMenuButton();
  ASSERT_TRUE(ReachMenu(s));
  EXPECT_EQ(MainMenuController::Instance->BackToMenuCanvas(), kept) << "no second canvas";
  EXPECT_FALSE(kept->ActiveSelf()) << "the menu's load switches kept objects off";
  // Inactive objects are included in the search, since the kept canvas is switched off at this
  // point and would otherwise not be counted.
  int canvases = 0;
  for (auto* canvas : s.Engine().FindObjectsOfType<engine::Canvas>(true))
    canvases += canvas->Owner()->Name() == "Canvas(Clone)";
  EXPECT_EQ(canvases, 1);

  // A second menu while one is live: the level buttons keep reaching a live controller.
  MainMenuController* first = MainMenuController::Instance.get();
  // Loaded additively, so the new menu comes up while the old one is still there. The shared
  // instance must end on the new one and not be cleared when the old one goes.
  s.Engine().LoadScene(GameSceneNames::kMainMenu, engine::LoadSceneMode::Additive);
  s.RunFrames(4);
  ASSERT_NE(MainMenuController::Instance, nullptr);
  EXPECT_FALSE(MainMenuController::Instance->Owner()->IsDestroyed());
  EXPECT_NE(MainMenuController::Instance.get(), first) << "the first menu was swapped out";
  s.RunFrames(3);
  ASSERT_NE(LevelSelectController::Instance, nullptr);
  // Five levels need one page, so a second entry would mean that the first menu's page had been
  // collected too.
  EXPECT_EQ(LevelSelectController::Instance->LevelSelectBlueprints.size(), 1u) << "its own pages, once";
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  Press(s, "Level3");
  ASSERT_TRUE(ReachPlay(s, 200));
  EXPECT_EQ(B::CurrentLevelIndex(), 3);
  // Gives the page scenes time to go. The loop then looks for names that begin with the prefix:
  // searching from position 0 finds nothing for the other scenes.
  s.RunFrames(5);
  for (auto* scene : s.Engine().LoadedScenes())
    EXPECT_EQ(scene->Name().rfind("LevelSelect_", 0), std::string::npos) << "page scenes go with their menu";
}

TEST(MainMenu, TheInGameMenuItemFadesToTheMainMenu) {
  GameSession s(Options(StartOnLevel("menu_item", 3), Levels(5)));
  ASSERT_TRUE(ReachPlay(s));
  Press(s, "Home");
  s.RunSeconds(0.5f);
  Press(s, "Menu");
  Press(s, "Menu");  // a second press during the fade brings no second menu
  engine::SceneObject* fade = UISceneManager::Instance->TransitionWhiteGameObject.get();
  auto* image = fade->GetComponent<engine::FullScreenImage>();
  // A third of the 0.3 s darkening, so the alpha should be near 0.33; the wide limits only tell a
  // fade in progress from one that is finished or not begun.
  s.RunSeconds(0.1f);
  EXPECT_TRUE(fade->ActiveSelf());
  EXPECT_GT(image->tint.a, 0.1f);
  EXPECT_LT(image->tint.a, 0.9f);
  EXPECT_NE(B::Instance->CurrentLevel()->Name(), GameSceneNames::kMainMenu) << "the level stays until the screen is dark";
  ASSERT_TRUE(ReachMenu(s));
  EXPECT_FALSE(UISceneManager::Instance->IsMenuOpen()) << "closed under the dark screen";
  // Time for the pause after the load and for the 0.3 s brightening, after which the fade object
  // is switched off again.
  s.RunSeconds(0.6f);
  EXPECT_FALSE(fade->ActiveSelf()) << "bright again";
  int menus = 0;
  // Menus already marked as destroyed are left out while inactive ones count, so two presses must
  // leave exactly one.
  for (auto* m : s.Engine().FindObjectsOfType<MainMenuController>(true)) menus += !m->Owner()->IsDestroyed();
  EXPECT_EQ(menus, 1);
}
