// Letting go of the rope, and the reel-in.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace board_test;

TEST(Release, TheEndDriftsBackAndUnwrapsOnlyASmallCircle) {
  // A released end drifts to the rest point beside B: 0.9 from the centre of a peg of
  // radius 0.5 (inside the 1.4 limit), 1.8 from one of radius 1.
  struct Case {
    float radius;
    bool unwrapped;
  };
  for (Case c : {Case{0.5f, true}, Case{1, false}}) {
    LevelSession s(Column({}, c.radius));
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{2, -4}, {0, -4}, {-2, -4}});
    ASSERT_EQ(s.State().current, "B") << c.radius;
    s.Touch(LevelSession::Phase::Up, {-2, -4});
    s.RunFrames(120);
    auto st = s.State();
    EXPECT_EQ(st.current, c.unwrapped ? "A" : "B") << c.radius;
    EXPECT_EQ(st.detachCount, c.unwrapped ? 1 : 0) << c.radius;
    if (!c.unwrapped) {
      EXPECT_NEAR(st.ropeEndX, c.radius, 1e-2f);
      EXPECT_NEAR(st.ropeEndY, -2 - 1.5f * c.radius, 1e-2f);
    }
  }
}

TEST(Release, KeyDReelsTheWholeRopeBack) {
  LevelSession s(Arc());
  s.RunFrames(kSettle);
  DragRopeAndHold(s, ArcWrapBThenCThenD());
  ASSERT_EQ(s.State().current, "D");
  s.Key("D", true);
  s.RunFrame();
  s.Key("D", false);
  Pointer* p = s.GetPointer();
  EXPECT_TRUE(p->IsReeling());
  // The player cannot move the end while it reels, though the finger is still down.
  s.Touch(LevelSession::Phase::Move, {-3, -6});
  s.RunFrame();
  EXPECT_NE(s.State().ropeEndX, -3);
  int frames = 0;
  while (p->IsReeling() && frames < 600) {
    s.RunFrame();
    ++frames;
  }
  auto st = s.State();
  EXPECT_FALSE(p->IsReeling());
  EXPECT_EQ(st.current, "A");
  EXPECT_EQ(st.detachCount, 3);
  EXPECT_EQ(st.attachCount, 3);
  for (const char* name : {"B", "C", "D"}) EXPECT_FALSE(CircleOf(st, name).used) << name;
}

TEST(Release, KeyDWithNothingWrappedEndsAtOnce) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  s.TapKey("D");
  EXPECT_FALSE(s.GetPointer()->IsReeling());
  EXPECT_EQ(s.State().detachCount, 0);
}

TEST(Release, AReleasedEndSettlesBesideASmallFirstCircle) {
  // The rest point of a first circle of radius 0.5 or 0.3 lies within 1.4 of its centre;
  // the end still drifts all the way there, rather than being set beside the circle as a
  // wrapped circle's would: nothing unwraps from the first circle.
  for (float r : {0.5f, 0.3f}) {
    LevelSession s(Level({FirstPeg("A", 0, 4, r)}));
    s.RunFrames(kSettle);
    DragRopeAndHold(s, {{2, 1}});
    s.Touch(LevelSession::Phase::Up, {2, 1});
    s.RunFrames(120);
    auto st = s.State();
    EXPECT_NEAR(st.ropeEndX, r, 1e-2f) << r;
    EXPECT_NEAR(st.ropeEndY, 4 - 1.5f * r, 1e-2f) << r;
    EXPECT_EQ(st.current, "A");
    EXPECT_EQ(st.detachCount, 0);
  }
}
