// The reminder hand: its count, size, fade, glow and delayed hide.
#include <algorithm>

#include "RopeViewFixture.h"
#include "flow/BoardTemplates.h"
#include "flow/PrefabManager.h"

namespace {
using namespace ropeview_test;

// Shows and hides reminder hands and checks the shared count, the alpha and the sprite. Display
// counts a hand once and starts the fade in; Hide takes it off the count, fades it out and leaves
// the sprite to be switched off after a delay. The count belongs to the class and not to one hand,
// so the tests can also set it directly. Fade and glow depend on elapsed time, so those tests pass
// their own frame time.
struct HandTest : RopeViewTest {
  Hand* MakeHand() {
    engine::SceneObject* obj = engine.CreateObject("Hand");
    obj->AddComponent<engine::SpriteRenderer>();
    return obj->AddComponent<Hand>();
  }
};

TEST_F(HandTest, HandsCountNeverGoesBelowZero) {
  Hand::SetHandsCount(-3);
  EXPECT_EQ(Hand::HandsCount(), 0);

  Hand* a = MakeHand();
  Hand* b = MakeHand();
  a->Hide();
  EXPECT_EQ(Hand::HandsCount(), 0) << "hiding a hand that is not shown changes nothing";
  a->Display();
  a->Display();
  b->Display();
  // Showing a hand twice counts once, so three calls on two hands make 2. The repeated Hide below
  // is ignored in the same way.
  EXPECT_EQ(Hand::HandsCount(), 2);
  a->Hide();
  a->Hide();
  EXPECT_EQ(Hand::HandsCount(), 1);
  // The count is forced to zero while b is still shown, so its Hide would reach -1 without the
  // lower limit.
  Hand::SetHandsCount(0);
  b->Hide();
  EXPECT_EQ(Hand::HandsCount(), 0);
}

TEST_F(HandTest, CreationTakesTheRegistrySpriteAndScalesWithTheScreen) {
  // The registry must be there before the first hand, which takes its sprite from it on creation.
  CreatePrefabManager(engine, nullptr);
  // Only the screen's height over width matters: 960 / 540 and 1920 / 1080 both give 1.5, while
  // 1000 / 500 = 2 gives 1.5 x 2 / 1.7777778 = 1.6875. The size is set before each hand is made
  // because the scale is worked out then.
  struct Case {
    int width, height;
    float scale;
  } cases[] = {{540, 960, 1.5f}, {500, 1000, 1.5f * 2.0f / 1.7777778f}, {1080, 1920, 1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    engine.SetScreenSize(c.width, c.height);
    Hand* hand = MakeHand();
    EXPECT_NEAR(hand->Owner()->LocalScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(hand->Owner()->LocalScale().y, c.scale, 1e-5f);
    hand->Init();
    EXPECT_NEAR(hand->Owner()->LocalScale().x, c.scale, 1e-5f) << "Init runs once";

    engine::SpriteRenderer* sprite = hand->Sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder, 1);
    EXPECT_EQ(sprite->sprite.kind, PrefabManager::GetPivotHand().kind);
    EXPECT_EQ(sprite->color, (engine::Color{0.78f, 0.78f, 0.78f, 0}));
    EXPECT_FALSE(hand->Displaying());
  }
}

TEST_F(HandTest, DisplayDoesNothingWhileTheHintTutorialRuns) {
  Hand* hand = MakeHand();
  // The flag is static and so holds for every hand. A refused Display must leave no trace, neither
  // in the count nor in the alpha after ten frames.
  BaseSceneController::IsHintTutorialActive = true;
  hand->Display();
  EXPECT_FALSE(hand->Displaying());
  EXPECT_EQ(Hand::HandsCount(), 0);
  Frames(10);
  EXPECT_EQ(hand->Alpha(), 0);

  BaseSceneController::IsHintTutorialActive = false;
  hand->Display();
  EXPECT_TRUE(hand->Displaying());
  EXPECT_EQ(Hand::HandsCount(), 1);
}

TEST_F(HandTest, FadesByTenTimesTheFrameTimeAndDisablesTheSpriteAfterTheHide) {
  const float dt = 0.05f;  // each frame moves alpha half way to its target
  Hand* hand = MakeHand();
  Frames(1, dt);
  hand->Display();
  EXPECT_TRUE(hand->Sprite()->Enabled());
  // A frame covers 10 x 0.05 = 0.5 of the distance still left to 1, so alpha goes 0, 0.5, 0.75,
  // 0.875 and only approaches its target.
  const float rising[] = {0.5f, 0.75f, 0.875f};
  for (float want : rising) {
    Frames(1, dt);
    EXPECT_NEAR(hand->Alpha(), want, 1e-5f);
    EXPECT_NEAR(hand->Sprite()->color.a, want, 1e-5f);
  }
  Frames(20, dt);
  EXPECT_NEAR(hand->Alpha(), 1, 1e-4f);

  hand->Hide();
  Frames(1, dt);
  EXPECT_NEAR(hand->Alpha(), 0.5f, 1e-4f);
  Frames(4, dt);  // 0.25 s after the hide
  EXPECT_TRUE(hand->Sprite()->Enabled());
  Frames(2, dt);  // 0.35 s
  EXPECT_FALSE(hand->Sprite()->Enabled());
  // Seven frames have halved alpha since the hide, which leaves 1 / 128, about 0.008. The sprite
  // goes off when nothing can be seen of it any more.
  EXPECT_LT(hand->Alpha(), 0.01f);
}

TEST_F(HandTest, DisplayAgainBeforeTheDelayedDisableKeepsTheSpriteOn) {
  const float dt = 0.05f;
  Hand* hand = MakeHand();
  hand->Display();
  Frames(10, dt);
  hand->Hide();
  Frames(2, dt);
  hand->Display();
  // These 0.5 s run past the moment at which the earlier Hide would have switched the sprite off,
  // so that pending switch must no longer take effect.
  Frames(10, dt);
  EXPECT_TRUE(hand->Sprite()->Enabled());
  EXPECT_GT(hand->Alpha(), 0.9f);
}

TEST_F(HandTest, GlowSwingsTheGreyOncePerSecondAndFreezesOnHide) {
  const float dt = 0.02f;
  Hand* hand = MakeHand();
  Frames(1, dt);
  hand->Display();
  float lo = 1, hi = 0;
  int rises = 0;
  float last = hand->Sprite()->color.r;
  bool rising = true;
  for (int i = 0; i < 150; ++i) {  // 3 s
    Frames(1, dt);
    engine::Color c = hand->Sprite()->color;
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_NEAR(c.a, hand->Alpha(), 1e-6f) << "the glow must leave the alpha to the fade";
    lo = std::min(lo, c.r);
    hi = std::max(hi, c.r);
    // Counts the turns from dimming to brightening. The flag starts as true, so the first
    // brightening is not a turn and three cycles in 3 s count as 2. Frames with an unchanged grey
    // keep the last direction.
    if (!rising && c.r > last) ++rises;
    if (c.r != last) rising = c.r > last;
    last = c.r;
  }
  EXPECT_NEAR(lo, 0.82f, 0.005f);
  EXPECT_NEAR(hi, 0.9f, 0.005f);
  // The grey starts at 0.78, below the glow's range, so this bound also shows that the glow has
  // taken over by the first frame sampled.
  EXPECT_GE(lo, 0.82f - 1e-5f);
  EXPECT_LE(hi, 0.9f + 1e-5f);
  EXPECT_EQ(rises, 2) << "brighten and dim once per second";

  hand->Hide();
  // The comparison is exact: the fade goes on changing alpha during these ten frames, but the grey
  // may not move at all.
  float frozen = hand->Sprite()->color.r;
  Frames(10, dt);
  EXPECT_EQ(hand->Sprite()->color.r, frozen);
}

TEST_F(HandTest, ADestroyedHandNoLongerCounts) {
  Hand* hand = MakeHand();
  hand->Display();
  ASSERT_EQ(Hand::HandsCount(), 1);
  // The hand is destroyed while still shown and without a Hide, so its removal has to give back
  // its place in the count.
  engine.Destroy(hand->Owner());
  Frames(1);
  EXPECT_EQ(Hand::HandsCount(), 0);
}

}  // namespace
