// The peg aura's pulses (growth by peg size, inward pulses, overlaps, the
// opening fade) and the attach indicator's fades.
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "rope_view/CircleAura.h"
#include "rope_view/Indicator.h"

namespace {

// Steps an engine frame by frame and checks what two sprite effects do to scale, alpha and the
// enabled flag. The fixtures build their object inside a BuildScope and hand back the component;
// time passes only through Frames, so durations are counts of 60 Hz frames and 30 of them make
// half a second. Tests that need a settled aura first run 20 frames, then start pulses and read
// the running count and the sprite. One test uses a whole board session instead, where wrapping a
// peg has to start the pulse.
constexpr float kFrame = 1.0f / 60.0f;

struct Aura : ::testing::Test {
  engine::Engine engine{};
  // The aura hangs under a peg whose scale is the test's input, so the size of a ring in the world
  // is its local scale times pegScale.
  CircleAura* Make(float pegScale) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject* peg = engine.CreateObject("Peg");
    peg->SetLocalScale({pegScale, pegScale, 1});
    engine::SceneObject* obj = engine.CreateObject("Aura");
    obj->SetParent(peg, false);
    obj->AddComponent<engine::SpriteRenderer>()->color = {1, 0.9f, 0.8f, 0.9f};
    return obj->AddComponent<CircleAura>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

TEST_F(Aura, APulseGrowsTheSameInWorldScaleForEveryPegSizeAndFades) {
  for (float peg : {2.f, 0.5f, 1.f}) {
    CircleAura* aura = Make(peg);
    Frames(20);  // past the opening fade
    EXPECT_FALSE(aura->Sprite()->Enabled()) << "hidden until a pulse";
    aura->Pulse();
    EXPECT_TRUE(aura->Sprite()->Enabled());
    float maxScale = 1;
    // These are 29 of the 30 frames a 0.5 s pulse lasts, so the ring is near its largest and
    // faintest but has not ended. The two frames after the alpha check carry it past the end.
    for (int i = 0; i < 29; ++i) {
      Frames(1);
      maxScale = std::max(maxScale, aura->Owner()->LocalScale().x);
    }
    // A pulse adds 0.4 in world scale, so the local peak is 1.2 for a peg of 2, 1.8 for 0.5 and
    // 1.4 for 1. The tolerance is divided by the peg scale as well, which keeps it at 0.03 in
    // world scale.
    EXPECT_NEAR(maxScale, 1 + 0.4f / peg, 0.03f / peg) << "peg scale " << peg;
    EXPECT_LT(aura->Sprite()->color.a, 0.1f) << "faded by the end";
    Frames(2);
    EXPECT_FALSE(aura->Sprite()->Enabled());
    EXPECT_EQ(aura->RunningPulses(), 0);
  }
}

TEST_F(Aura, AnInwardPulseShrinks) {
  CircleAura* aura = Make(2);
  Frames(20);
  aura->PulseInside();
  Frames(25);
  EXPECT_LT(aura->Owner()->LocalScale().x, 0.9f);
  // For a peg of 2 the inward change is 0.4 / 2 = 0.2 in local scale, so the ring may not shrink
  // below 0.8, less a small tolerance.
  EXPECT_GT(aura->Owner()->LocalScale().x, 1 - 0.2f - 0.01f);
}

TEST_F(Aura, OverlappingPulsesKeepTheRingUntilTheLastOneEnds) {
  CircleAura* aura = Make(1);
  Frames(20);
  aura->Pulse();
  Frames(15);
  aura->Pulse();
  ASSERT_EQ(aura->RunningPulses(), 2);
  // Fifteen frames are 0.25 s, so the first pulse has half its time left and the new one all of
  // it. The list keeps the order in which they started.
  std::vector<float> left = aura->PulsesTimeLeft();
  EXPECT_NEAR(left[0], 0.25f, 0.02f);
  EXPECT_NEAR(left[1], 0.5f, 0.02f);
  Frames(16);  // the first pulse has ended
  EXPECT_EQ(aura->RunningPulses(), 1);
  EXPECT_TRUE(aura->Sprite()->Enabled()) << "the second pulse still shows its ring";
  EXPECT_GT(aura->Sprite()->color.a, 0.3f);
  Frames(16);
  EXPECT_EQ(aura->RunningPulses(), 0);
  EXPECT_FALSE(aura->Sprite()->Enabled());
}

TEST_F(Aura, TheOpeningFadeDoesNotSwitchOffAPulseStartedDuringIt) {
  CircleAura* aura = Make(1);
  Frames(2);  // the opening fade runs for 0.2 s
  aura->Pulse();
  // Sixteen frames in all are about 0.27 s, past the fade's 0.2 s, while the pulse is only 14 of
  // its 30 frames old.
  Frames(14);  // the opening fade has ended, the pulse has not
  EXPECT_EQ(aura->RunningPulses(), 1);
  EXPECT_TRUE(aura->Sprite()->Enabled());
  Frames(20);
  EXPECT_FALSE(aura->Sprite()->Enabled());
}

TEST_F(Aura, SwitchingTheAuraOffEndsItsPulses) {
  CircleAura* aura = Make(1);
  Frames(20);
  aura->Pulse();
  aura->Pulse();
  Frames(3);
  aura->Owner()->SetActive(false);
  // The count must be zero straight away, with no frame run in between.
  EXPECT_EQ(aura->RunningPulses(), 0);
  aura->Owner()->SetActive(true);
  aura->Pulse();
  Frames(40);
  EXPECT_EQ(aura->RunningPulses(), 0);
  EXPECT_FALSE(aura->Sprite()->Enabled());
}

TEST(AuraOnTheBoard, WrappingAPegPulsesItsAura) {
  using namespace board_test;
  LevelSession s(Column());
  s.RunFrames(kSettle);
  CircleAura* b = s.FindCircle("B")->Owner()->GetComponentInChildren<CircleAura>(true);
  CircleAura* a = s.FindCircle("A")->Owner()->GetComponentInChildren<CircleAura>(true);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(b->Sprite()->Enabled());
  DragRopeAndHold(s, {{2, -4}, {1.4f, -4}});
  // The drag creeps left by 0.1 at a time and stops at the first pulse. Dragging the whole way
  // first could use up the pulse's half second before it is checked.
  for (int i = 0; i < 20 && b->RunningPulses() == 0; ++i) DragRopeAndHold(s, {{1.4f - 0.1f * i, -4}});
  ASSERT_EQ(s.State().current, "B");
  EXPECT_EQ(b->RunningPulses(), 1);
  EXPECT_TRUE(b->Sprite()->Enabled());
  EXPECT_EQ(a->RunningPulses(), 0);
  s.RunFrames(40);
  EXPECT_EQ(b->RunningPulses(), 0);
  EXPECT_FALSE(b->Sprite()->Enabled());
}

struct IndicatorFades : ::testing::Test {
  engine::Engine engine{};
  Indicator* Make(float seconds) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject* obj = engine.CreateObject("Indicator");
    obj->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 1};
    auto* ind = obj->AddComponent<Indicator>();
    ind->_time = seconds;
    return ind;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

TEST_F(IndicatorFades, FadesInOutAndAShowDuringTheFadeOutHoldsItsAlpha) {
  Indicator* ind = Make(0.5f);
  Frames(15);
  EXPECT_NEAR(ind->Renderer()->color.a, 0.5f, 0.05f) << "half way in";
  Frames(30);
  EXPECT_GT(ind->Renderer()->color.a, 0.95f);
  ind->SetActive(false);
  Frames(10);
  // Ten frames are a third of the 0.5 s fade, so alpha is near 0.67. The value is kept because the
  // next show must hold exactly this alpha instead of fading back in.
  float a = ind->Renderer()->color.a;
  EXPECT_LT(a, 0.8f);
  ind->SetActive(true);
  Frames(10);
  EXPECT_FLOAT_EQ(ind->Renderer()->color.a, a) << "the fade-out stopped where it was";
  EXPECT_TRUE(ind->Owner()->ActiveSelf());
  ind->SetActive(false);
  // Forty frames outlast the whole fade, and a finished hide switches off the object itself, not
  // just its sprite.
  Frames(40);
  EXPECT_FALSE(ind->Owner()->ActiveSelf());
}

TEST_F(IndicatorFades, AZeroFadeLengthShowsAndHidesAtOnce) {
  // With no fade length a single frame has to complete the change in either direction, including a
  // show after the object went inactive.
  Indicator* ind = Make(0);
  Frames(1);
  EXPECT_FLOAT_EQ(ind->Renderer()->color.a, 1);
  ind->SetActive(false);
  Frames(1);
  EXPECT_FALSE(ind->Owner()->ActiveSelf());
  ind->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(ind->Renderer()->color.a, 1);
}

}  // namespace
