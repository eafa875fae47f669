// Scene loading beside scene 0: objects kept across single loads, a main menu
// swapped in like a level, the win canvas's way on.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/Engine.h"
#include "flow/Indestructible.h"
#include "flow/UltimateSceneManager.h"
#include "flow/WinCanvas.h"

using namespace flowtest;

TEST(SceneLoading, KeptObjectsGoDarkWhenTheMainMenuLoadsExceptTheEventSystem) {
  GameSession s(Options(FreshDataDir("kept"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  engine::Scene* base = s.Engine().SceneByNumber(0);
  // Both objects carry the same component and start in scene 0; they differ only in name, yet the
  // one called EventSystem stays on.
  engine::SceneObject* keeper = s.Engine().CreateObject("Keeper", base);
  keeper->AddComponent<Indestructible>();
  engine::SceneObject* events = s.Engine().CreateObject("EventSystem", base);
  events->AddComponent<Indestructible>();
  s.RunFrame();
  EXPECT_EQ(keeper->GetScene()->Name(), "DontDestroyOnLoad");
  // A control step: another scene loaded the same way must leave the keeper on, so the later
  // change is due to the main menu and not to loading as such.
  s.Engine().LoadScene(GameSceneNames::kLevelSelect, engine::LoadSceneMode::Additive);
  s.RunFrame();
  EXPECT_TRUE(keeper->ActiveSelf()) << "only the main menu switches them off";
  s.Engine().LoadScene(GameSceneNames::kMainMenu, engine::LoadSceneMode::Additive);
  s.RunFrame();
  EXPECT_FALSE(keeper->ActiveSelf());
  EXPECT_TRUE(events->ActiveSelf());
}

TEST(SceneLoading, AMainMenuIsSwappedInLikeALevelWithoutAPointer) {
  GameSession s(Options(FreshDataDir("menu"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.Engine().LoadScene(GameSceneNames::kMainMenu, engine::LoadSceneMode::Additive);
  s.RunFrames(3);
  ASSERT_NE(BaseSceneController::Instance->CurrentLevel(), nullptr);
  EXPECT_EQ(BaseSceneController::Instance->CurrentLevel()->Name(), GameSceneNames::kMainMenu);
  EXPECT_EQ(s.Engine().SceneByNumber(3), nullptr) << "the level it replaced is unloaded";
  EXPECT_EQ(s.GetPointer(), nullptr);
  // A flag left set would mean the swap never finished, although the menu is already current.
  EXPECT_FALSE(BaseSceneController::LevelLoading);
}

TEST(SceneLoading, TheSameLevelLoadedTwiceUnloadsOnlyTheOldCopy) {
  GameSession s(Options(FreshDataDir("same_twice"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  // Kept only to compare addresses: after the frames below the old scene is gone and must not be
  // dereferenced.
  engine::Scene* old = BaseSceneController::Instance->CurrentLevel();
  BaseSceneController::LoadLevel(1);
  s.RunFrames(4);
  engine::Scene* now = BaseSceneController::Instance->CurrentLevel();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(s.Engine().SceneByNumber(3), now);
  int copies = 0;
  // Both copies share build index 3, so a lookup by number could not tell that one was left over;
  // each match adds 1 to the count.
  for (auto* sc : s.Engine().LoadedScenes()) copies += sc->BuildIndex() == 3;
  EXPECT_EQ(copies, 1);
}

TEST(SceneLoading, WinCanvasOnTheLastSceneGoesBackToSceneZero) {
  // A bare engine with two scenes is enough, since scene 1 is the last and NextLevel has no scene
  // 2 to go to. The builder's count shows that scene 0 is built on NextLevel's request, carried
  // out by the next frame, and only once.
  engine::Engine e;
  int built0 = 0;
  e.Scenes().Add("First", [&built0](engine::Engine&, engine::Scene&) { ++built0; });
  e.Scenes().Add("Last", [](engine::Engine&, engine::Scene&) {});
  e.LoadSceneNow(1, engine::LoadSceneMode::Single);
  WinCanvas::NextLevel();
  e.RunFrame(1.0f / 60);
  EXPECT_EQ(built0, 1);
  ASSERT_NE(e.ActiveScene(), nullptr);
  EXPECT_EQ(e.ActiveScene()->BuildIndex(), 0);
  EXPECT_EQ(e.LoadedScenes().size(), 1u);
}
