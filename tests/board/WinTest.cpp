// Closing the rope on the first circle, the refusals, the victory spin and the debug search.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "flow/MultiSceneController.h"
#include "flow/PrefabManager.h"

using namespace board_test;
using engine::Log;
using engine::LogLevel;

namespace {
/// From B wrapped (held at (0, -4)) round the left side to above-left of A.
const std::vector<engine::Vec2> kUpTheLeft{{-3, -4}, {-3, 7}};
}  // namespace

TEST(Win, SweepingAcrossTheFirstCirclesTangentCloses) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  int wins = 0;
  s.GetPointer()->GameWinEvent.Add([&] { ++wins; });
  WrapB(s);
  DragRopeAndHold(s, kUpTheLeft);
  ASSERT_FALSE(s.State().won);
  DragRopeAndHold(s, {{1, 7}});
  auto st = s.State();
  EXPECT_TRUE(st.won);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(st.attachCount, 2);
  EXPECT_TRUE(CircleOf(st, "A").used);
  EXPECT_EQ(CircleOf(st, "A").previous, "B");
  EXPECT_EQ(CircleOf(st, "B").next, "A");
  // B's piece is ended on A's tangent point (-1, 4).
  Rope* closing = s.FindCircle("B")->Rope;
  EXPECT_NEAR(closing->P2().X, -1, 1e-3f);
  EXPECT_NEAR(closing->P2().Y, 4, 1e-3f);
}

TEST(Win, ClosingBeforeEveryCircleIsWrappedIsRefused) {
  LevelSession s(Level({FirstPeg("A", 0, 4), Peg("B", 0, -2), Peg("C", 3.5f, -6.5f, 0.5f)}));
  s.RunFrames(kSettle);
  WrapB(s);
  DragRopeAndHold(s, kUpTheLeft);
  ASSERT_EQ(s.State().attachCount, 1);
  DragRopeAndHold(s, {{1, 7}});
  auto st = s.State();
  EXPECT_FALSE(st.won);
  EXPECT_EQ(st.attachCount, 2) << "the refused attach still counts";
  EXPECT_FALSE(CircleOf(st, "A").used);
  EXPECT_EQ(st.current, "B");
}

TEST(Win, ClosingWithTheWrongWindingIsRefused) {
  // B is wrapped along the inner tangent (counter-clockwise), so closing along A's outer
  // tangent from the right would arrive against A's clockwise winding.
  LevelSession s(Column());
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{-3, 2.5f}, {-3, -5}, {0, -5}});
  ASSERT_EQ(s.State().current, "B");
  ASSERT_FALSE(CircleOf(s.State(), "B").clockwise);
  int posts = 0;
  s.GetPointer()->PostAttachEvent.Add([&] { ++posts; });
  DragRopeAndHold(s, {{3, -5}, {3, 6}, {-0.5f, 6}});
  auto st = s.State();
  EXPECT_FALSE(st.won);
  EXPECT_EQ(st.attachCount, 2);
  EXPECT_EQ(posts, 1) << "a refused attach still raises PostAttachEvent";
  EXPECT_FALSE(CircleOf(st, "A").used);
  EXPECT_EQ(st.current, "B");
}

TEST(Win, TouchingTheFirstCircleCloses) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  WrapB(s);
  DragRopeAndHold(s, {{-3, -4}});
  s.Touch(LevelSession::Phase::Up, {-3, -4});
  s.RunFrames(5);
  ASSERT_FALSE(s.State().won);
  // A tap on A, far from the rope end.
  s.Touch(LevelSession::Phase::Down, {0, 4});
  s.RunFrame();
  EXPECT_TRUE(s.State().won);
  EXPECT_EQ(s.State().attachCount, 1) << "closing by touch is no attach";
}

TEST(Win, DraggingTheEndIntoTheFirstCircleCloses) {
  LevelSession s(Column());
  s.RunFrames(kSettle);
  WrapB(s);
  DragRopeAndHold(s, {{-3, -4}, {-3, 4}});
  ASSERT_FALSE(s.State().won);
  DragRopeAndHold(s, {{0, 4}});
  EXPECT_TRUE(s.State().won);
  EXPECT_TRUE(CircleOf(s.State(), "A").used);
}

TEST(Win, TouchingTheFirstCircleWithACircleStillFreeDoesNothing) {
  LevelSession s(Level({FirstPeg("A", 0, 4), Peg("B", 0, -2), Peg("C", 3.5f, -6.5f, 0.5f)}));
  s.RunFrames(kSettle);
  WrapB(s);
  s.Touch(LevelSession::Phase::Up, {0, -4});
  s.RunFrames(5);
  s.Touch(LevelSession::Phase::Down, {0, 4});
  s.RunFrames(10);
  EXPECT_FALSE(s.State().won);
  EXPECT_EQ(CircleOf(s.State(), "A").previous, "");
}

TEST(Win, ABlockedClosingLineDoesNothingFrameAfterFrame) {
  // The wall sits on A's closing tangent x = -1 between the pegs.
  LevelSession s(Column({Box("W", -1.5f, 0.5f, -0.5f, 1)}));
  s.RunFrames(kSettle);
  WrapB(s);
  DragRopeAndHold(s, {{-3, -4}, {-3, 6}, {0, 4}});  // the finger rests on A
  for (int i = 0; i < 30; ++i) {
    s.RunFrame();
    ASSERT_FALSE(s.State().won) << "frame " << i;
  }
  EXPECT_EQ(CircleOf(s.State(), "A").previous, "B") << "the links of the try remain";
  EXPECT_FALSE(CircleOf(s.State(), "A").used);
}

TEST(Win, AfterTheWinCirclesSpinAndTheRopeNoLongerFollows) {
  LevelSession s(Level({FirstPeg("A", 0, 4), Peg("B", 0, -2, 0.5f)}));
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{2, -4}, {0, -4}, {-3, -4}, {-3, 7}, {1, 7}});
  ASSERT_TRUE(s.State().won);
  s.RunFrame();
  const float dt = 1.0f / 60.0f;
  for (const char* name : {"A", "B"}) {
    Geometry::Circle* c = s.FindCircle(name);
    float want = (c->IsClockwise ? -1.f : 1.f) * 200 * dt / c->Radius();
    EXPECT_NEAR(c->PendingRotation().ZDegrees(), want, 1e-3f) << name;
  }
  auto before = s.State();
  s.Touch(LevelSession::Phase::Move, {3, -3});
  s.RunFrames(5);
  EXPECT_EQ(s.State().ropeEndX, before.ropeEndX);
  EXPECT_EQ(s.State().ropeEndY, before.ropeEndY);
}

TEST(Win, KeySSearchesAndWins) {
  for (bool chains : {false, true}) {
    SCOPED_TRACE(chains ? "chain lines on" : "chain lines off");
    Pointer::LogSearchChains = chains;
    LevelSession s(Column());
    s.RunFrames(kSettle);
    Log::Clear();
    s.TapKey("S");
    Pointer::LogSearchChains = false;
    auto st = s.State();
    EXPECT_TRUE(st.won);
    EXPECT_EQ(Log::Count(LogLevel::Debug, "True"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Debug, "False"), 0);
    EXPECT_EQ(CircleOf(st, "B").next, "A");
    if (!chains) {
      EXPECT_EQ(Log::Count(LogLevel::Debug, "A") + Log::Count(LogLevel::Debug, "B"), 0) << "no chain by default";
      continue;
    }
    // The chain, then the current circle's second predecessor.
    ASSERT_GE(Log::Lines().size(), 4u);
    EXPECT_EQ(Log::Lines()[0].text, "A");
    EXPECT_EQ(Log::Lines()[1].text, "B");
    EXPECT_EQ(Log::Lines()[2].text, "B");
  }
}

// A win by key S looks like a win by hand: every wrapped peg's rim band lit
// (pegs the player had wrapped before the key too), nothing left fading.
TEST(Win, AWinByKeySLightsEveryPegAsAWinByHandDoes) {
  struct Case {
    const char* how;
    std::vector<std::vector<engine::Vec2>> drags;  // before the key; none for a win by hand alone
    bool keyS;
  };
  const Case cases[] = {
      {"by hand", {{{2, -4}, {0, -4}, {-3, -4}, {-3, 7}, {1, 7}}}, false},
      {"by key S", {}, true},
      {"by key S after wrapping B by hand", {{{2, -4}, {0, -4}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LevelSession s(Column());
    s.RunFrames(kSettle);
    for (const auto& d : c.drags) DragRopeAndHold(s, d);
    if (c.keyS) s.TapKey("S");
    ASSERT_TRUE(s.State().won);
    s.RunFrames(20);
    for (const char* name : {"A", "B"}) {
      Geometry::Circle* peg = s.FindCircle(name);
      ASSERT_NE(peg->OverlaySprite(), nullptr);
      EXPECT_EQ(peg->OverlaySprite()->color.a, 1) << name;
      EXPECT_FALSE(peg->IsHighlightFading()) << name;
    }
  }
}

TEST(Win, KeySReportsAFailedSearch) {
  // The wall blocks both closing tangents and the inner tangent from A to B.
  LevelSession s(Column({Box("W", -1.5f, 0.5f, 0.3f, 1)}));
  s.RunFrames(kSettle);
  Log::Clear();
  s.TapKey("S");
  EXPECT_FALSE(s.State().won);
  EXPECT_EQ(Log::Count(LogLevel::Debug, "False"), 1);
  EXPECT_EQ(Log::Count(LogLevel::Warning, "no solution"), 1);
  // The solver proves it off the board: no closing try is made on it.
  EXPECT_EQ(Log::Count(LogLevel::Error, "Could not win"), 0);
  EXPECT_EQ(s.GetPointer()->Search().result, "none");
}

TEST(Win, APointerThatWasNeverInitialisedMovesNothingButStillSearches) {
  LevelSession s(Column());
  // Keep the level from bringing in its own pointer; make one by hand and leave it idle.
  s.Engine().FindObjectOfType<MultiSceneController>()->SetEnabled(false);
  s.Engine().Instantiate(PrefabManager::GetPointerPrefab(), s.Engine().LoadedScenes().back());
  s.RunFrames(kSettle);
  Pointer* p = s.GetPointer();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->IsGameReady);
  EXPECT_TRUE(p->RopePoint().IsNull);
  s.Touch(LevelSession::Phase::Down, {1, 2.5f});
  for (float y = 2.5f; y > -4; y -= 0.5f) {
    s.Touch(LevelSession::Phase::Move, {1, y});
    s.RunFrame();
  }
  EXPECT_TRUE(p->RopePoint().IsNull);
  EXPECT_EQ(s.State().attachCount, 0);
  Log::Clear();
  s.TapKey("S");
  EXPECT_EQ(Log::Count(LogLevel::Debug, "True") + Log::Count(LogLevel::Debug, "False"), 1);
}

TEST(Win, AReadyPointerWithoutARopeEndSaysSoAndMovesNothing) {
  LevelSession s(Column());
  s.Engine().FindObjectOfType<MultiSceneController>()->SetEnabled(false);
  s.Engine().Instantiate(PrefabManager::GetPointerPrefab(), s.Engine().LoadedScenes().back());
  s.RunFrame();
  Pointer* p = s.GetPointer();
  ASSERT_NE(p, nullptr);
  Rope* rope = s.FindCircle("A")->Rope;
  Geometry::Point before = rope->P2();
  Log::Clear();
  p->IsGameReady = true;
  s.RunFrames(3);
  EXPECT_GE(Log::Count(LogLevel::Debug, "It was me"), 3);
  EXPECT_TRUE(p->RopePoint().IsNull);
  EXPECT_EQ(rope->P2().X, before.X);
  EXPECT_EQ(rope->P2().Y, before.Y);
}

TEST(Win, KeySTakesSolidCirclesAsObstacles) {
  // The search's first chain A -> B -> C -> A runs from A to B across C's disc: fine while C
  // is an ordinary peg, blocked when C is solid, and then no other chain works either.
  struct Case {
    bool solid;
    bool won;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    LevelData level = Level({FirstPeg("A", 0, 4, 0.6f), Peg("B", 1, -3.5f, 0.4f), Peg("C", 0.5f, 1, 0.7f)});
    level.circles[2].solid = c.solid;
    LevelSession s(level);
    s.RunFrames(kSettle);
    Log::Clear();
    s.TapKey("S");
    auto st = s.State();
    EXPECT_EQ(st.won, c.won) << (c.solid ? "solid" : "ordinary");
    EXPECT_EQ(Log::Count(LogLevel::Debug, c.won ? "True" : "False"), 1);
    if (c.won) {
      EXPECT_EQ(CircleOf(st, "A").next, "B");
      EXPECT_EQ(CircleOf(st, "B").next, "C");
      EXPECT_EQ(CircleOf(st, "C").next, "A");
    }
  }
}
