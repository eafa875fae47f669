// Button transparency: a finger held on the board fades the bottom bar and the
// hint and restart buttons after a wait, their touch areas rest; lifting it
// brings them back after another wait.
#include <gtest/gtest.h>

#include <fstream>

#include "../flow/FlowFixture.h"
#include "app/Paths.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
using engine::SceneObject;

// A bar, a hint and a restart button whose animators switch "Transparent" both
// ways with the shipped clips, and the three touch areas, as the interface wires them.
struct Buttons {
  std::vector<engine::RectTransform*> faded;
  std::vector<engine::UIImage*> areas;
};

std::string ControllerFile() {
  std::string dir = UniqueTempPath("transparent_controller");
  std::filesystem::create_directories(dir);
  std::string file = dir + "/controller.json";
  std::ofstream(file) << R"({"triggers": ["Transparent"], "start": "Opaque",
    "states": {"Opaque": null, "Faded": ")" << AssetsDir() << R"(/ui/clips/transparent_on.json",
               "Back": ")" << AssetsDir() << R"(/ui/clips/transparent_off.json"},
    "transitions": [{"from": "Faded", "to": "Back", "trigger": "Transparent"},
                    {"from": "*", "to": "Faded", "trigger": "Transparent"}]})";
  return file;
}

Buttons AddButtons(GameSession& s) {
  engine::Engine& e = s.Engine();
  UISceneManager* ui = UISceneManager::Instance.get();
  std::string controller = ControllerFile();
  SceneObject* canvas = e.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  Buttons b;
  auto make = [&](const char* name, engine::Vec2 at, bool animated) {
    SceneObject* o = e.CreateObject(name);
    o->SetParent(canvas, false);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->Place({0, 1}, {0, 1}, at, {132, 132});
    b.areas.push_back(o->AddComponent<engine::UIImage>());
    if (animated) {
      EXPECT_TRUE(o->AddComponent<engine::Animator>()->Load(controller));
      b.faded.push_back(rect);
    }
    return o;
  };
  ui->BottomUIPanelGameObject = make("Bar", {48, -48}, true);
  ui->HintButtonGameObject = make("HintVisible", {200, -48}, true);
  ui->RestartButtonGameObject = make("RestartVisible", {352, -48}, true);
  b.areas.clear();
  ui->LogicalHomeButtonGameObject = make("HomeArea", {48, -200}, false);
  ui->LogicalHintButtonGameObject = make("HintArea", {200, -200}, false);
  ui->LogicalRestartButtonGameObject = make("RestartArea", {352, -200}, false);
  return b;
}

void ExpectLook(const Buttons& b, bool transparent, const char* when) {
  for (auto* r : b.faded) {
    if (transparent)
      EXPECT_NEAR(r->alpha, 0.3f, 0.01f) << when << ": " << r->Owner()->Name();
    else
      EXPECT_NEAR(r->alpha, 1, 0.01f) << when << ": " << r->Owner()->Name();
  }
  for (auto* a : b.areas) EXPECT_EQ(a->raycastTarget, !transparent) << when << ": " << a->Owner()->Name();
}

constexpr engine::Vec2 kBoardPoint{-1.5f, -2.5f};
}  // namespace

TEST(ButtonTransparency, AFingerHeldOnTheBoardFadesTheButtonsAndLiftingItBringsThemBack) {
  GameSession s(Options(StartOnLevel("transparency", 2), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  UISceneManager* ui = UISceneManager::Instance.get();
  const float wait = ui->TransparentWaitDuration;
  Buttons b = AddButtons(s);

  s.Touch(GameSession::Phase::Down, kBoardPoint);
  s.RunSeconds(wait * 0.5f);
  ExpectLook(b, false, "before the wait is over");
  s.RunSeconds(wait * 0.5f + 0.4f);
  EXPECT_TRUE(ui->IsUiTransparent());
  ExpectLook(b, true, "held");

  s.Touch(GameSession::Phase::Up, kBoardPoint);
  s.RunSeconds(wait * 0.5f);
  EXPECT_TRUE(ui->IsUiTransparent()) << "the way back waits too";
  s.RunSeconds(wait * 0.5f + 0.4f);
  EXPECT_FALSE(ui->IsUiTransparent());
  ExpectLook(b, false, "lifted");
}

TEST(ButtonTransparency, AFingerLiftedDuringTheFirstWaitStillFadesThemThenTheyComeBack) {
  GameSession s(Options(StartOnLevel("transparency_short", 2), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  UISceneManager* ui = UISceneManager::Instance.get();
  const float wait = ui->TransparentWaitDuration;
  Buttons b = AddButtons(s);
  s.Tap(kBoardPoint);
  s.RunSeconds(wait + 0.05f);
  EXPECT_TRUE(ui->IsUiTransparent()) << "the change asked for happens";
  s.RunSeconds(0.25f + wait + 0.4f);
  EXPECT_FALSE(ui->IsUiTransparent());
  ExpectLook(b, false, "after the change back");
}

TEST(ButtonTransparency, NothingFadesWhileTheInterfaceIsHeld) {
  // The first level of a fresh game holds the interface.
  GameSession s(Options(FreshDataDir("transparency_held"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(BaseSceneController::IsFirstOpening);
  Buttons b = AddButtons(s);
  s.Touch(GameSession::Phase::Down, kBoardPoint);
  s.RunSeconds(UISceneManager::Instance->TransparentWaitDuration + 0.5f);
  EXPECT_FALSE(UISceneManager::Instance->IsUiTransparent());
  for (auto* r : b.faded) EXPECT_NEAR(r->alpha, 1, 0.01f) << "held interface: " << r->Owner()->Name();
  // Held on level 1, the touch areas rest whatever the finger does.
  for (auto* a : b.areas) EXPECT_FALSE(a->raycastTarget) << "held on level 1: " << a->Owner()->Name();
  s.Touch(GameSession::Phase::Up, kBoardPoint);
}
