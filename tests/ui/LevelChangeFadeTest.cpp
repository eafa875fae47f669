// The level-change fade: black in 0.3 s, a pause, the given routine, the load,
// a pause, back in 0.3 s; the screen really goes dark.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/SceneObject.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
using B = BaseSceneController;

// Gives null when there is no interface or it has no fade object, so a test checks it once before
// recording.
engine::FullScreenImage* FadeImage() {
  UISceneManager* ui = UISceneManager::Instance.get();
  return ui && ui->TransitionWhiteGameObject ? ui->TransitionWhiteGameObject->GetComponent<engine::FullScreenImage>()
                                             : nullptr;
}

bool FadeShown() {
  UISceneManager* ui = UISceneManager::Instance.get();
  return ui && ui->TransitionWhiteGameObject && ui->TransitionWhiteGameObject->ActiveSelf();
}

// The fade's alpha after each frame until it is hidden again, and the frame of the load.
struct FadeRecord {
  // One entry for each frame in which the fade was shown, so an index here is also a frame number.
  std::vector<float> alpha;
  // Counted like the indexes of `alpha`; -1 means that no load was seen.
  int loadFrame = -1;
};

// Needs a live interface. Recording ends at the first frame in which the fade is hidden, so the
// caller must set the fade off so that it shows from the very next frame; otherwise the record
// comes back empty.
FadeRecord RecordFade(GameSession& s, int maxFrames = 200) {
  FadeRecord r;
  for (int i = 0; i < maxFrames; ++i) {
    s.RunFrame();
    // Only the first loading frame is kept, as the flag may stay set for several.
    if (r.loadFrame < 0 && UISceneManager::Instance->IsLevelLoading()) r.loadFrame = i;
    if (!FadeShown()) break;
    r.alpha.push_back(FadeImage()->tint.a);
    EXPECT_EQ(FadeImage()->tint.r + FadeImage()->tint.g + FadeImage()->tint.b, 0) << "the fade is black";
  }
  return r;
}
}  // namespace

TEST(LevelChangeFade, AWinFadesToBlackLoadsTheNextLevelUnderItAndFadesBack) {
  GameSession s(Options(FreshDataDir("fade_win"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_NE(FadeImage(), nullptr);
  EXPECT_FALSE(FadeShown()) << "hidden at rest";
  ASSERT_TRUE(WinWithKey(s));
  // The finger goes down and stays down during the recording, so RecordFade itself runs the frames
  // and catches the darkening from its start.
  s.TouchScreen(GameSession::Phase::Down, {500, 40});
  FadeRecord r = RecordFade(s);
  s.TouchScreen(GameSession::Phase::Up, {500, 40});
  ASSERT_FALSE(r.alpha.empty());
  EXPECT_FALSE(FadeShown());
  EXPECT_EQ(FadeImage()->tint.a, 0);

  // 0.3 s up, 0.2 s, one frame, the load, 0.2 s, 0.3 s down: at least a second at 60 frames a second.
  EXPECT_GE(r.alpha.size(), 60u);
  // At 60 frames a second the phases take 18, 12, 1, 12 and 18 frames, 61 together. The search
  // below finds where the first phase ends.
  size_t firstBlack = 0;
  while (firstBlack < r.alpha.size() && r.alpha[firstBlack] < 1) ++firstBlack;
  // 0.3 s are 18 frames, with one frame of tolerance for where the count begins.
  EXPECT_NEAR(static_cast<int>(firstBlack), 18, 1) << "black after 0.3 s";
  for (size_t i = 1; i < firstBlack; ++i) EXPECT_GT(r.alpha[i], r.alpha[i - 1]) << "darkens steadily";
  // Has to be an ASSERT: the value is used as an index next, and -1 would read outside the record.
  ASSERT_GE(r.loadFrame, 0);
  EXPECT_EQ(r.alpha[r.loadFrame], 1) << "the level is asked for under a black screen";
  EXPECT_GE(r.loadFrame - static_cast<int>(firstBlack), 12) << "0.2 s and a frame after it went black";
  ASSERT_TRUE(ReachLevel(s, 2));
}

TEST(LevelChangeFade, AMidFadeScreenshotIsDarkAtTheCentre) {
  GameSessionOptions o = Options(FreshDataDir("fade_shot"), Levels(3), 270, 480);
  o.backend = engine::EngineConfig::Backend::Offscreen;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  // Black is reached after 0.3 s and held for at least 0.2 s more, so 0.4 s falls in the middle of
  // the dark part.
  s.RunSeconds(0.4f);
  std::string path = UniqueTempPath("fade_mid") + ".png";
  ASSERT_TRUE(s.Screenshot(path));
  engine::Color centre;
  // Half of 270 by 480, the size this session was given.
  ASSERT_TRUE(engine::ReadPNGPixel(path, 135, 240, centre));
  EXPECT_LT(centre.r + centre.g + centre.b, 0.02f);
}

TEST(LevelChangeFade, WithoutALevelControllerItFadesButLoadsNothing) {
  engine::Engine e;
  // Clears what earlier tests left in the controller's static state, so there is really no level
  // controller here.
  B::ResetStaticState();
  engine::SceneObject* obj = e.CreateObject("UISceneManager");
  auto* ui = obj->AddComponent<UISceneManager>();
  engine::SceneObject* fade = e.CreateObject("TransitionWhite");
  fade->AddComponent<engine::FullScreenImage>()->tint = {0, 0, 0, 0};
  fade->SetActive(false);
  ui->TransitionWhiteGameObject = fade;
  bool ran = false;
  // The flag comes in as a parameter because a coroutine keeps its parameters in its own frame,
  // while captures stay in the lambda object. The wait for a frame means that the transition must
  // carry the routine on to its end, not merely start it.
  auto routine = [](bool* flag) -> engine::Routine {
    co_await engine::Wait::NextFrame();
    *flag = true;
  };
  UISceneManager::StartLevelTransition(routine(&ran), false);
  float peak = 0;
  // 120 frames are two seconds, about twice the length of the whole fade, so it must be over and
  // hidden by the end.
  for (int i = 0; i < 120; ++i) {
    e.RunFrame(1.0f / 60);
    peak = std::max(peak, fade->GetComponent<engine::FullScreenImage>()->tint.a);
  }
  EXPECT_EQ(peak, 1);
  EXPECT_TRUE(ran) << "the given routine runs under the dark screen";
  EXPECT_FALSE(fade->ActiveSelf());
  EXPECT_FALSE(ui->IsLevelLoading());
}
