// The game canvas the main menu keeps: in over every level picked from the menu
// with only its back button (the bars say the level and unwrap the rope), the
// back button's one-second fade from the fade image's colour before the menu
// comes back (and the image clear again there), and a whole trip menu -> level
// 14 -> back through the screen.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "board/Circle.h"
#include "engine/Engine.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "hints/HintManager.h"
#include "ui/GameCanvas.h"
#include "ui/InterfaceStyle.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/UISceneManager.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

GameSessionOptions MenuOptions(const std::string& dir, int levels, int circles = 2) {
  GameSessionOptions o = Options(dir, Levels(levels, circles));
  o.startScene = GameSceneNames::kMainMenu;
  return o;
}

bool MenuIsCurrent() {
  return MainMenuController::Instance && B::Instance && B::Instance->CurrentLevel() &&
         B::Instance->CurrentLevel()->Name() == GameSceneNames::kMainMenu;
}

bool ReachMenu(GameSession& s, int maxFrames = 120) {
  return s.RunUntil([] {
    auto* c = LevelSelectController::Instance.get();
    return MenuIsCurrent() && c && !c->LevelSelectBlueprints.empty();
  }, maxFrames);
}

/// The topmost active widget of that name, as a headless press finds it.
engine::WidgetInfo Widget(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  return w;
}

void Press(GameSession& s, const std::string& name) { s.TapScreen(Widget(s, name).rect.Center()); }

/// Every active text widget showing this text.
int TextsShowing(GameSession& s, const std::string& text) {
  int n = 0;
  for (const auto& w : engine::ActiveWidgets(s.Engine())) n += w.hasText && w.text == text;
  return n;
}

/// What the top bar says about the level: "n / last".
std::string BarText(GameSession& s) { return Widget(s, "LevelText").text; }

/// From the menu to level `level` as a level button does; the canvas slides in.
void PickLevel(GameSession& s, int level) {
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  MainMenuController::LoadLevelWithFadeOut(level);
  ASSERT_TRUE(ReachLevel(s, level, 200)) << level;
  s.RunSeconds(0.5f);  // the canvas's entry
}

}  // namespace

TEST(GameCanvas, EntersOverEveryLevelWhileTheTopBarSaysWhichOne) {
  // Made in a level, it waits hidden until it enters.
  for (int level : {1, 3}) {
    GameSession s(Options(StartOnLevel("canvas_created", level), Levels(5)));
    ASSERT_TRUE(ReachPlay(s));
    ASSERT_EQ(B::CurrentLevelIndex(), level);
    engine::SceneObject* root = s.Engine().Instantiate("GameCanvas");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(GameCanvas::Instance.get(), root->GetComponent<GameCanvas>());
    EXPECT_FALSE(GameCanvas::Instance->Panel()->ActiveSelf()) << "hidden until it enters";
  }

  // Through the callers: a pick from the menu, a won level's move on, and the arrows.
  GameSession s(MenuOptions(FreshDataDir("canvas_entries"), 20));
  ASSERT_TRUE(ReachMenu(s));
  ASSERT_NE(GameCanvas::Instance, nullptr) << "the menu made it";
  EXPECT_FALSE(GameCanvas::Instance->Shown()) << "not over the menu";
  PickLevel(s, 14);
  EXPECT_TRUE(GameCanvas::Instance->Shown());
  EXPECT_EQ(BarText(s), "14 / 20");
  EXPECT_NEAR(Widget(s, "BackButton").alpha, InterfaceStyle::kPanelSolid.a, 0.01f);

  ASSERT_TRUE(WinWithKey(s));
  ASSERT_TRUE(s.RunUntil([] { return B::IsGameWin; }, 600));
  TapBoard(s);
  s.RunSeconds(0.4f);
  EXPECT_FALSE(GameCanvas::Instance->Panel()->ActiveSelf()) << "slid out with the old level";
  ASSERT_TRUE(ReachLevel(s, 15));
  s.RunSeconds(1.0f);
  EXPECT_TRUE(GameCanvas::Instance->Shown()) << "back in over the new level";
  EXPECT_EQ(BarText(s), "15 / 20");

  Press(s, "LeftArrow");
  ASSERT_TRUE(ReachLevel(s, 14, 400));
  s.RunSeconds(1.0f);
  EXPECT_TRUE(GameCanvas::Instance->Shown());
  EXPECT_EQ(BarText(s), "14 / 20");
}

TEST(GameCanvas, BackFadesForASecondFromTheImagesOwnColourThenTheMenuComesBackClear) {
  GameSession s(MenuOptions(FreshDataDir("canvas_back"), 5));
  ASSERT_TRUE(ReachMenu(s));
  PickLevel(s, 2);
  engine::Ref<GameCanvas> canvas(GameCanvas::Instance.get());
  ASSERT_TRUE(canvas && canvas->Shown());
  engine::Ref<engine::SceneObject> fade(canvas->FadeImage());
  ASSERT_TRUE(fade) << "the back-to-menu canvas's fade image";
  auto* image = fade->GetComponent<engine::UIImage>();
  image->color = {0.2f, 0.1f, 0.05f, 0.5f};  // already partly opaque

  Press(s, "BackButton");
  s.RunSeconds(0.5f);
  EXPECT_NEAR(image->color.a, 0.75f, 0.03f) << "from its own colour towards opaque";
  EXPECT_FLOAT_EQ(image->color.r, 0.2f) << "the colour is kept, only the alpha grows";
  EXPECT_FALSE(canvas->Panel()->ActiveSelf()) << "the canvas slid out first";
  // A tap under the darkening screen reaches nothing below it.
  Press(s, "Home");
  s.RunFrames(2);
  EXPECT_FALSE(UISceneManager::Instance->IsMenuOpen());
  s.RunSeconds(0.4f);
  EXPECT_FALSE(MenuIsCurrent()) << "no menu before the second is up";
  EXPECT_EQ(B::CurrentLevelIndex(), 2);

  ASSERT_TRUE(ReachMenu(s, 30));
  ASSERT_TRUE(canvas) << "the kept canvas lives on";
  EXPECT_EQ(GameCanvas::Instance.get(), canvas.get());
  ASSERT_TRUE(fade);
  EXPECT_EQ(image->color.a, 0) << "the menu clears the fade image";
  EXPECT_FALSE(image->raycastTarget) << "and it takes no touches when it shows again";
  EXPECT_FALSE(canvas->Shown());
  EXPECT_EQ(UISceneManager::Instance->InterfaceCanvasGameObject->ActiveSelf(), false);

  // The same canvas comes back with the next pick.
  PickLevel(s, 4);
  EXPECT_TRUE(canvas->Shown());
  EXPECT_EQ(BarText(s), "4 / 5");
  EXPECT_EQ(image->color.a, 0);
}

TEST(GameCanvas, BackWhileTheNextLevelLoadsIsLetGo) {
  GameSession s(MenuOptions(FreshDataDir("canvas_back_loading"), 5));
  ASSERT_TRUE(ReachMenu(s));
  PickLevel(s, 2);
  GameCanvas* canvas = GameCanvas::Instance.get();
  ASSERT_TRUE(WinWithKey(s));
  ASSERT_TRUE(s.RunUntil([] { return B::IsGameWin; }, 600));
  TapBoard(s);
  s.RunFrames(2);
  ASSERT_TRUE(B::LevelLoading);
  canvas->BackButton();
  s.RunSeconds(1.5f);
  EXPECT_FALSE(MenuIsCurrent()) << "a press while the next level loads is let go";
  ASSERT_TRUE(ReachLevel(s, 3));
  s.RunSeconds(1.0f);
  EXPECT_TRUE(canvas->Shown());
  EXPECT_EQ(canvas->FadeImage()->GetComponent<engine::UIImage>()->color.a, 0);
}

TEST(GameCanvas, OffersOnlyTheWayBackAndTheBottomRestartUnwrapsTheRope) {
  GameSession s(MenuOptions(FreshDataDir("canvas_only_back"), 3, 3));
  ASSERT_TRUE(ReachMenu(s));
  PickLevel(s, 2);
  s.RunSeconds(1.0f);  // the rope has dropped
  // No control twice over: the canvas's panel holds the back button alone, and
  // no "LEVEL n" or "UNWRAP" shows anywhere.
  engine::SceneObject* panel = GameCanvas::Instance->Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->ChildCount(), 1u);
  EXPECT_EQ(panel->Children().front()->Name(), "BackButton");
  for (const auto& w : engine::ActiveWidgets(s.Engine()))
    if (w.hasText) {
      EXPECT_NE(w.text, "UNWRAP");
      EXPECT_NE(w.text.rfind("LEVEL ", 0), 0u) << w.text;
    }
  EXPECT_EQ(BarText(s), "2 / 3");

  Pointer* p = s.GetPointer();
  ASSERT_NE(p, nullptr);
  GameState st = s.State();
  // Down past B's left side, then under it to the right: the rope wraps B.
  engine::Vec2 at{st.board.ropeEndX, st.board.ropeEndY};
  s.TouchScreen(GameSession::Phase::Down, s.WorldToScreen(at));
  s.RunFrame();
  for (engine::Vec2 corner : {engine::Vec2{0.3f, 0.6f}, engine::Vec2{2.4f, 0.6f}}) {
    while ((corner - at).Length() > 1e-4f) {
      engine::Vec2 d = corner - at;
      at = d.Length() <= 0.05f ? corner : at + d * (0.05f / d.Length());
      s.TouchScreen(GameSession::Phase::Move, s.WorldToScreen(at));
      s.RunFrame();
    }
  }
  s.TouchScreen(GameSession::Phase::Up, s.WorldToScreen(at));
  s.RunFrame();
  ASSERT_NE(p->CurrentCircle, p->FirstCircle()) << "the drag wrapped a peg";
  s.RunSeconds(UISceneManager::Instance->TransparentWaitDuration + 0.5f);  // the bottom row is back
  Press(s, "Restart");
  s.RunSeconds(1.5f);
  EXPECT_EQ(p->CurrentCircle, p->FirstCircle()) << "unwrapped to the first peg";
  EXPECT_EQ(HintManager::HintsUsedThisLevel, 0) << "an unwrap gives no hint";
  EXPECT_TRUE(GameCanvas::Instance->Shown());
}

TEST(GameCanvas, AWholeTripFromTheMenuToLevelFourteenAndBack) {
  GameSession s(MenuOptions(FreshDataDir("canvas_trip"), 30));
  ASSERT_TRUE(ReachMenu(s));
  Press(s, "LevelMenu");
  s.RunSeconds(0.5f);
  // One page to the left, then level 14 on it.
  engine::Vec2 p{480, 500};
  s.TouchScreen(GameSession::Phase::Down, p);
  s.RunFrame();
  for (int i = 0; i < 9; ++i) {
    p.x -= 45;
    s.TouchScreen(GameSession::Phase::Move, p);
    s.RunFrame();
  }
  s.TouchScreen(GameSession::Phase::Up, p);
  s.RunSeconds(1.5f);
  Press(s, "Level14");
  ASSERT_TRUE(ReachLevel(s, 14, 200));
  s.RunSeconds(0.5f);
  EXPECT_EQ(TextsShowing(s, "14 / 30"), 1);
  EXPECT_TRUE(Widget(s, "BackButton").touchable);

  Press(s, "BackButton");
  ASSERT_TRUE(ReachMenu(s, 120));
  s.RunFrames(2);
  EXPECT_EQ(MainMenuController::Instance->State, MenuState::MainMenu);
  EXPECT_FALSE(GameCanvas::Instance->Shown()) << "the canvas is not over the menu";
  engine::WidgetInfo w;
  EXPECT_FALSE(engine::FindWidget(s.Engine(), "BackButton", w));
  engine::SceneObject* fade = GameCanvas::Instance->FadeImage();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->GetComponent<engine::UIImage>()->color.a, 0);
  EXPECT_TRUE(Widget(s, "Play").touchable) << "the menu takes touches again";

  // Play brings the same canvas in over the first level.
  s.RunSeconds(0.5f);
  Press(s, "Play");
  ASSERT_TRUE(ReachLevel(s, 1, 200));
  s.RunSeconds(0.5f);
  EXPECT_TRUE(GameCanvas::Instance->Shown());
  EXPECT_EQ(GameCanvas::Instance->FadeImage(), fade);
}
