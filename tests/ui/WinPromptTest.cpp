// After a win the game says what comes next: "Tap to continue" fades in about a
// second after the rope closes, pulses gently until the tap, and goes with it.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/ui/WidgetQuery.h"
#include "flow/Settings.h"
#include "hints/TutorialHand.h"
#include "ui/WinPrompt.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

/// The words' drawn alpha, or -1 while they are not on the screen.
float PromptAlpha(GameSession& s) {
  for (const auto& w : engine::ActiveWidgets(s.Engine()))
    if (w.hasText && w.text == WinPrompt::kText) return w.alpha;
  return -1;
}

}  // namespace

TEST(WinPrompt, FadesInASecondAfterTheWinPulsesGentlyAndIsStillWithReducedMotion) {
  struct Case {
    float t;
    bool reduced;
    float low, high;
  } cases[] = {
      {0.0f, false, 0, 0},          {0.99f, false, 0, 0},         // nothing for the first second
      {1.25f, false, 0.3f, 0.69f},  {1.5f, false, 0.7f, 0.7f},    // fading in, then there
      {2.5f, false, 0.48f, 0.5f},   {3.5f, false, 0.7f, 0.7f},    // halfway through a pulse, and back
      {2.5f, true, 0.7f, 0.7f},     {30.0f, true, 0.7f, 0.7f},    // reduced motion: still
  };
  for (const Case& c : cases) {
    float a = WinPrompt::AlphaAt(c.t, c.reduced);
    EXPECT_GE(a, c.low - 1e-4f) << c.t << (c.reduced ? " reduced" : "");
    EXPECT_LE(a, c.high + 1e-4f) << c.t << (c.reduced ? " reduced" : "");
  }
}

TEST(WinPrompt, AWinShowsTapToContinueUntilTheTapAndTheTutorialHandsGoAtOnce) {
  GameSession s(Options(FreshDataDir("win_prompt"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(1.0f);  // the level-1 grab hand is pulsing
  EXPECT_EQ(PromptAlpha(s), -1) << "nothing to say while the level is played";
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrame();
  for (TutorialHand* h : s.Engine().FindObjectsOfType<TutorialHand>()) EXPECT_EQ(h->Alpha(), 0) << "gone with the win";
  s.RunSeconds(0.8f);
  EXPECT_EQ(PromptAlpha(s), -1) << "not at once";
  s.RunSeconds(0.7f);  // 1.5 s after the win
  EXPECT_GT(PromptAlpha(s), 0.5f);
  s.RunSeconds(5.0f);
  EXPECT_GT(PromptAlpha(s), 0.4f) << "still waiting for the tap";
  TapBoard(s);
  s.RunFrames(2);
  EXPECT_EQ(PromptAlpha(s), -1) << "the tap moves on";
  ASSERT_TRUE(ReachLevel(s, 2));
  s.RunSeconds(2.0f);
  EXPECT_EQ(PromptAlpha(s), -1) << "and the next level starts without it";
}
