// The modal panels: their fades, the waiting panel's icon, and the offer
// panels' buttons pressed through the input path of the whole game.
#include <gtest/gtest.h>

#include <algorithm>

#include "../flow/FlowFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "flow/ModalPanels.h"
#include "services/AdManager.h"
#include "ui/AsyncWaitCanvasController.h"
#include "ui/OfferPanel.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
using B = BaseSceneController;
using engine::Color;
using engine::SceneObject;

constexpr float kFrame = 1.0f / 60;

// A panel of two images and a text on a canvas, inactive as the scene leaves it.
template <class Panel>
struct SmallPanel {
  // Owns the scene; the raw pointers below refer to objects created in it and are valid only as
  // long as it lives.
  engine::Engine e;
  SceneObject* root = nullptr;
  Panel* panel = nullptr;
  std::vector<engine::UIGraphic*> graphics;

  SmallPanel() {
    SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    root = e.CreateObject("Panel");
    root->SetParent(canvas, false);
    root->AddComponent<engine::RectTransform>()->Stretch();
    // The parts start with different alphas (0.3, 1 and 0.6), none equal to the panel's 0.8, so a
    // fade that left one of them alone would be noticed.
    struct Part {
      const char* name;
      Color color;
      bool text;
    } parts[] = {{"Card", {0.2f, 0.3f, 0.4f, 0.3f}, false}, {"Icon", {1, 0.5f, 0.25f, 1}, false},
                 {"Title", {0.9f, 0.9f, 0.8f, 0.6f}, true}};
    for (const Part& p : parts) {
      SceneObject* o = e.CreateObject(p.name);
      o->SetParent(root, false);
      o->AddComponent<engine::RectTransform>();
      // The two branches yield different pointer types; casting one to the base lets the
      // conditional expression have a single type.
      engine::UIGraphic* g = p.text ? static_cast<engine::UIGraphic*>(o->AddComponent<engine::UIText>())
                                    : o->AddComponent<engine::UIImage>();
      g->color = p.color;
      graphics.push_back(g);
    }
    panel = root->template AddComponent<Panel>();
    panel->StartTransparency = 0.8f;
    // Hidden and then run for one frame, so each test starts from a settled, inactive panel.
    root->SetActive(false);
    e.RunFrame(kFrame);
  }
  // Also used to reopen a panel in the middle of its fade-out, when the object is still active.
  void Show() {
    root->SetActive(true);
    panel->FadeIn();
  }
  void Run(float seconds) {
    // Rounds up to whole frames: 0.02 seconds runs two, at t = 0 and t = 0.0167.
    for (float t = 0; t < seconds; t += kFrame) e.RunFrame(kFrame);
  }
};

// Adds nothing to the base class, so these tests see the shared fade alone.
struct PlainPanel : ModalPanel {};
}  // namespace

TEST(ModalPanels, FadeInStartsTransparentAndEndsEveryGraphicAtOneAlphaInItsOwnColour) {
  SmallPanel<PlainPanel> p;
  // Saved before the fade overwrites the alphas; red, green and blue are compared with it at the
  // end.
  std::vector<Color> before;
  for (auto* g : p.graphics) before.push_back(g->color);
  p.Show();
  // No frame has run since Show, so FadeIn itself must have set the alphas to 0.
  for (auto* g : p.graphics) EXPECT_EQ(g->color.a, 0) << "the first frame shows nothing";
  p.Run(0.25f);
  // Halfway through a fade of half a second, alpha is half of 0.8. One frame changes it by 0.8 /
  // 30, about 0.027, so the tolerance allows for one frame more or less.
  for (auto* g : p.graphics) EXPECT_NEAR(g->color.a, 0.4f, 0.03f);
  p.Run(0.3f);
  EXPECT_FALSE(p.panel->IsFading());
  for (size_t i = 0; i < p.graphics.size(); ++i) {
    Color c = p.graphics[i]->color;
    // Compared exactly: the fade must finish on the target value, not merely near it.
    EXPECT_EQ(c.a, 0.8f) << i;
    EXPECT_EQ(c.r, before[i].r);
    EXPECT_EQ(c.g, before[i].g);
    EXPECT_EQ(c.b, before[i].b);
  }
}

TEST(ModalPanels, FadeOutHidesThePanelUnlessItWasOpenedAgainMeanwhile) {
  SmallPanel<PlainPanel> p;
  p.Show();
  p.Run(0.6f);
  p.panel->FadeOut();
  p.Run(0.6f);
  EXPECT_FALSE(p.root->ActiveSelf()) << "a finished fade-out hides the panel";
  for (auto* g : p.graphics) EXPECT_EQ(g->color.a, 0);

  // Opened, closed, and opened again before the fade-out ends: the newest fade wins.
  p.Show();
  p.Run(0.6f);
  p.panel->FadeOut();
  // Stops well inside the half-second fade-out, so the panel is still active when it is shown
  // again.
  p.Run(0.2f);
  p.Show();
  // Runs long past the moment the abandoned fade-out would have ended; if it were still alive it
  // would hide the panel here.
  p.Run(1.0f);
  EXPECT_TRUE(p.root->ActiveSelf());
  for (auto* g : p.graphics) EXPECT_EQ(g->color.a, 0.8f);
}

TEST(ModalPanels, TheLoadingIconSpinsOnlyBetweenTheEndOfTheFadeInAndTheFadeOut) {
  SmallPanel<AsyncWaitCanvasController> p;
  SceneObject* icon = p.e.CreateObject("LoadingIcon");
  icon->SetParent(p.root, false);
  auto* rect = icon->AddComponent<engine::RectTransform>();
  // The controller turns whichever object is assigned here, so this has to be set before the panel
  // is shown.
  p.panel->LoadingIconGameObject = icon;
  p.Show();
  // Still inside the fade-in; the further 0.2 seconds below carry it past the end, where the
  // spinning begins.
  p.Run(0.4f);
  EXPECT_FALSE(p.panel->IsLoading());
  EXPECT_EQ(rect->rotation, 0);
  p.Run(0.2f);
  ASSERT_TRUE(p.panel->IsLoading());
  // The icon has already turned a little since the fade-in ended, so the speed is measured from
  // this angle and not from zero.
  float start = rect->rotation;
  p.Run(0.5f);
  // Half a second at 160 degrees a second is 80; one frame is about 2.7 degrees, which the
  // tolerance of 3 covers.
  EXPECT_NEAR(rect->rotation - start, 80, 3) << "160 degrees a second";
  // A static call that is given no panel: it has to find the open one by itself.
  AsyncWaitCanvasController::CloseAsyncWait();
  p.Run(0.6f);
  EXPECT_FALSE(p.panel->IsLoading());
  EXPECT_EQ(rect->rotation, 0) << "upright again";
  EXPECT_FALSE(p.root->ActiveSelf());
}

namespace {
// The centre of a named widget in screen pixels, y up, as a tap gives it.
engine::Vec2 CentreOf(GameSession& s, const std::string& name) {
  SceneObject* o = s.Engine().Find(name);
  EXPECT_NE(o, nullptr) << name;
  // A missing widget gives a default point, so the test fails on the expectation above instead of
  // crashing.
  return o ? o->GetComponent<engine::RectTransform>()->ScreenRect().Center() : engine::Vec2{};
}

int Logged(const std::string& text) { return engine::Log::Count(engine::LogLevel::Debug, text); }

// Counts the root itself as being under it, and gives false for a null object.
bool Under(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->Parent())
    if (o == root) return true;
  return false;
}
}  // namespace

TEST(ModalPanels, TheNoAdsPanelSaysThisEditionShowsNoAdvertsAndItsOneButtonClosesIt) {
  ASSERT_FALSE(AdManager::HasStore()) << "no build of ours sells anything";
  GameSession s(Options(FreshDataDir("panel_no_ads"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ModalPanels::OpenNoAds();
  s.RunSeconds(0.6f);
  UISceneManager* ui = UISceneManager::Instance.get();
  ASSERT_TRUE(ui->NoAdsController);
  SceneObject* panel = ui->NoAdsController->Owner();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(B::IsNoAdsOpen);
  EXPECT_EQ(HitCount("UI_Interaction", "No_Ads", "Level_" + std::to_string(B::CurrentLevelIndex()), -1), 1)
      << "the open is reported as before";

  // No purchase on offer: one button, and the text says why.
  std::vector<std::string> buttons, texts;
  for (const auto& w : engine::ActiveWidgets(s.Engine())) {
    // Keeps only widgets inside the panel; the game behind it has active widgets of its own.
    if (!Under(w.object, panel)) continue;
    if (w.object->GetComponent<engine::UIButton>()) buttons.push_back(w.name);
    if (w.hasText) texts.push_back(w.text);
  }
  // Comparing the whole list also rules out any second button.
  EXPECT_EQ(buttons, std::vector<std::string>{"NoAdsMaybeLater"});
  EXPECT_NE(std::find(texts.begin(), texts.end(), "This edition shows no adverts."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Close"), texts.end());
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("Remove"), std::string::npos) << t;
    EXPECT_EQ(t.find("Restore"), std::string::npos) << t;
  }
  EXPECT_TRUE(ui->NoAdsController->PurchaseOptionButtonsGameObjects.empty());

  // Taken just before the tap, so a change in the attach count could only come from that tap.
  GameState before = s.State();
  s.TapScreen(CentreOf(s, "NoAdsMaybeLater"));
  // The open flag clears with the tap itself, while the object stays active until its fade-out has
  // run, as checked at the end.
  EXPECT_FALSE(B::IsNoAdsOpen);
  EXPECT_FALSE(ui->IsNoAdsShown());
  EXPECT_EQ(s.State().board.attachCount, before.board.attachCount) << "the tap never reached the board";
  EXPECT_EQ(HitCount("UI_Interaction_NoAds_Close", "Level", "", BaseSceneController::CurrentLevelIndex()), 1)
      << "the close is reported, with its mirrored hit";
  s.RunSeconds(0.6f);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST(ModalPanels, OfferOptionsOnlyLog) {
  // What a store's options would do, here on the no-hints panel's second one.
  GameSession s(Options(FreshDataDir("panel_option_log"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ModalPanels::OpenNoHints();
  s.RunSeconds(0.6f);
  SceneObject* panel = UISceneManager::Instance->NoHintsController->Owner();
  GameState before = s.State();
  // Options are numbered from zero, so the second one logs "Option : 1".
  s.TapScreen(CentreOf(s, "NoHintsOption1"));
  EXPECT_EQ(Logged("Option : 1"), 1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(s.State().flags, before.flags);
}

TEST(ModalPanels, NoHintsFirstOptionLeavesThePanelOpen) {
  GameSession s(Options(FreshDataDir("panel_no_hints"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ModalPanels::OpenNoHints();
  s.RunSeconds(0.6f);
  SceneObject* panel = UISceneManager::Instance->NoHintsController->Owner();
  s.TapScreen(CentreOf(s, "NoHintsOption0"));
  // Long enough for a fade-out to finish, so a panel still active afterwards was not closing.
  s.RunSeconds(0.6f);
  EXPECT_EQ(Logged("Option : 0"), 1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(B::IsNoHintsOpen);
  // Escape's path: the panel fades itself out, the level controller closes it.
  NoHintsCanvasController::CloseNoHints();
  ModalPanels::CloseNoHints();
  s.RunSeconds(0.6f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(B::IsNoHintsOpen);
}

TEST(ModalPanels, TheWaitingPanelOpensAndClosesThroughTheLevelController) {
  GameSession s(Options(FreshDataDir("panel_wait"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ModalPanels::OpenAsync();
  s.RunSeconds(0.6f);
  AsyncWaitCanvasController* wait = UISceneManager::Instance->AsyncWaitController.get();
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(wait->IsLoading());
  ModalPanels::CloseAsync();
  s.RunSeconds(0.6f);
  // The pointer taken while the panel was open still serves here, because closing only deactivates
  // the object.
  EXPECT_FALSE(wait->Owner()->ActiveSelf());
  EXPECT_FALSE(B::IsAsyncOpen);
}

TEST(ModalPanels, ClosingAPanelThatIsGoneDoesNothing) {
  {
    // The inner block ends the session, and the panels with it, before the static close calls are
    // made.
    GameSession s(Options(FreshDataDir("panel_gone"), Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
  }
  EXPECT_FALSE(NoAdsCanvasController::_instance);
  // With no instance left, each of these calls has to return without touching a panel; getting to
  // the end is the test.
  NoAdsCanvasController::CloseNoAds();
  NoHintsCanvasController::CloseNoHints();
  AsyncWaitCanvasController::CloseAsyncWait();
}
