// Button transparency: a finger held on the board rests the home, restart and
// hint touch areas at once and fades the bottom bar and the hint and restart
// buttons after a wait; lifting it wakes the areas at once and brings the look
// back after another wait. Through the game's own interface.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
using engine::SceneObject;

// The bar, the visible hint and restart buttons and the three touch areas of the interface.
struct Buttons {
  // Their alpha shows the fade.
  std::vector<engine::RectTransform*> faded;
  // Their raycastTarget shows whether they take touches. The visible buttons and these touch areas
  // are separate objects, so both lists need checking.
  std::vector<engine::UIImage*> areas;
};

// Needs a session in play, as it reads the live interface. A missing object fails the test but is
// left out of the lists, so the remaining ones are still checked.
Buttons InterfaceButtons() {
  UISceneManager* ui = UISceneManager::Instance.get();
  Buttons b;
  for (SceneObject* o : {ui->BottomUIPanelGameObject.get(), ui->HintButtonGameObject.get(),
                         ui->RestartButtonGameObject.get()}) {
    EXPECT_NE(o, nullptr);
    if (o) b.faded.push_back(o->GetComponent<engine::RectTransform>());
  }
  for (SceneObject* o : {ui->LogicalHomeButtonGameObject.get(), ui->LogicalHintButtonGameObject.get(),
                         ui->LogicalRestartButtonGameObject.get()}) {
    EXPECT_NE(o, nullptr);
    if (o) b.areas.push_back(o->GetComponent<engine::UIImage>());
  }
  return b;
}

void ExpectLook(const Buttons& b, bool transparent, bool resting, const char* when) {
  for (auto* r : b.faded) {
    if (transparent)
      EXPECT_NEAR(r->alpha, 0.3f, 0.01f) << when << ": " << r->Owner()->Name();
    else
      EXPECT_NEAR(r->alpha, 1, 0.01f) << when << ": " << r->Owner()->Name();
  }
  for (auto* a : b.areas) EXPECT_EQ(a->raycastTarget, !resting) << when << ": " << a->Owner()->Name();
}

constexpr engine::Vec2 kBoardPoint{-1.5f, -2.5f};
}  // namespace

TEST(ButtonTransparency, AFingerHeldOnTheBoardFadesTheButtonsAndLiftingItBringsThemBack) {
  GameSession s(Options(StartOnLevel("transparency", 2), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  UISceneManager* ui = UISceneManager::Instance.get();
  const float wait = ui->TransparentWaitDuration;
  Buttons b = InterfaceButtons();

  s.Touch(GameSession::Phase::Down, kBoardPoint);
  s.RunFrame();
  ExpectLook(b, false, true, "the first frame held: the areas rest at once, the look waits");
  s.RunSeconds(wait * 0.5f);
  ExpectLook(b, false, true, "before the wait is over");
  s.RunSeconds(wait * 0.5f + 0.4f);
  EXPECT_TRUE(ui->IsUiTransparent());
  ExpectLook(b, true, true, "held");

  s.Touch(GameSession::Phase::Up, kBoardPoint);
  s.RunFrames(2);  // the touch ends in the first frame, and is gone in the next
  ExpectLook(b, true, false, "just lifted: the buttons take touches again, still faded");
  s.RunSeconds(wait * 0.5f);
  EXPECT_TRUE(ui->IsUiTransparent()) << "the way back waits too";
  s.RunSeconds(wait * 0.5f + 0.4f);
  EXPECT_FALSE(ui->IsUiTransparent());
  ExpectLook(b, false, false, "lifted");
}

TEST(ButtonTransparency, AFingerLiftedDuringTheFirstWaitStillFadesThemThenTheyComeBack) {
  GameSession s(Options(StartOnLevel("transparency_short", 2), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  UISceneManager* ui = UISceneManager::Instance.get();
  const float wait = ui->TransparentWaitDuration;
  Buttons b = InterfaceButtons();
  s.Tap(kBoardPoint);
  s.RunSeconds(wait + 0.05f);
  EXPECT_TRUE(ui->IsUiTransparent()) << "the change asked for happens";
  for (auto* a : b.areas) EXPECT_TRUE(a->raycastTarget) << "fading, but no finger holds them: " << a->Owner()->Name();
  s.RunSeconds(0.25f + wait + 0.4f);
  EXPECT_FALSE(ui->IsUiTransparent());
  ExpectLook(b, false, false, "after the change back");
}

TEST(ButtonTransparency, NothingFadesWhileTheInterfaceIsHeld) {
  // The first level of a fresh game holds the interface.
  GameSession s(Options(FreshDataDir("transparency_held"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  // Makes sure the interface really is held; otherwise the test would not be checking the case it
  // is about.
  ASSERT_TRUE(BaseSceneController::IsFirstOpening);
  Buttons b = InterfaceButtons();
  s.Touch(GameSession::Phase::Down, kBoardPoint);
  // Longer than the wait plus 0.4 seconds that is enough for a full fade in the first test, so an
  // unchanged alpha means that no fade took place.
  s.RunSeconds(UISceneManager::Instance->TransparentWaitDuration + 0.5f);
  EXPECT_FALSE(UISceneManager::Instance->IsUiTransparent());
  for (auto* r : b.faded) EXPECT_NEAR(r->alpha, 1, 0.01f) << "held interface: " << r->Owner()->Name();
  // Held on level 1, the touch areas rest whatever the finger does.
  for (auto* a : b.areas) EXPECT_FALSE(a->raycastTarget) << "held on level 1: " << a->Owner()->Name();
  s.Touch(GameSession::Phase::Up, kBoardPoint);
}

// Checks the drawn picture instead of the alpha value: the same pixel is read before and during
// the hold.
TEST(ButtonTransparency, AScreenshotWithAFingerHeldShowsTheHintButtonFaded) {
  GameSessionOptions o = Options(StartOnLevel("transparency_shot", 2), Levels(3));
  // Real pixels are needed here, so the session draws offscreen.
  o.backend = engine::EngineConfig::Backend::Offscreen;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(0.5f);
  SceneObject* hint = UISceneManager::Instance->HintButtonGameObject.get();
  ASSERT_NE(hint, nullptr);
  engine::Vec2 c = hint->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  // Takes a screenshot under its own file name and returns the sum of the three colour channels at
  // one point of the hint button.
  auto brightness = [&](const std::string& name) {
    std::string path = UniqueTempPath(name) + ".png";
    EXPECT_TRUE(s.Screenshot(path));
    engine::Color px;
    // Screen positions count up from the bottom and image rows down from the top, hence the
    // subtraction: in an image 1000 high, y = 100 is row 900.
    EXPECT_TRUE(engine::ReadPNGPixel(path, static_cast<int>(c.x) - 20, o.height - static_cast<int>(c.y), px));
    return px.r + px.g + px.b;
  };
  float opaque = brightness("transparency_opaque");
  s.Touch(GameSession::Phase::Down, kBoardPoint);
  s.RunSeconds(UISceneManager::Instance->TransparentWaitDuration + 0.5f);
  float faded = brightness("transparency_faded");
  // The margin of 0.5 on the summed channels keeps a slight difference in drawing from passing as
  // a fade.
  EXPECT_LT(faded, opaque - 0.5f) << "the cream button fades towards the navy board";
  s.Touch(GameSession::Phase::Up, kBoardPoint);
}
