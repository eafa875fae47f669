// The board's counts and running pointer belong to one running game: two
// games in one process keep their own, and each search keeps its own figures.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BoardRun.h"
#include "board/LiveBoardSearch.h"

using namespace board_test;

TEST(BoardRun, TwoGamesInOneProcessShareNoCountsOrPointer) {
  LevelSession first(Column());
  first.RunFrames(kSettle);
  WrapB(first);
  ASSERT_EQ(first.State().attachCount, 1);
  Pointer* firstPointer = first.GetPointer();
  {
    LevelSession second(Column());
    second.RunFrames(kSettle);
    // The second game starts clean and has its own pointer.
    EXPECT_EQ(second.State().attachCount, 0);
    EXPECT_EQ(second.State().detachCount, 0);
    EXPECT_NE(second.GetPointer(), firstPointer);
    WrapB(second);
    DragRopeAndHold(second, {{2, -4}, {3, -1}});
    EXPECT_EQ(second.State().detachCount, 1);

    // Whichever game runs a frame is the one the state reads.
    first.RunFrame();
    EXPECT_EQ(first.GetPointer(), firstPointer);
    auto st = first.State();
    EXPECT_EQ(st.attachCount, 1);
    EXPECT_EQ(st.detachCount, 0);
    EXPECT_EQ(st.current, "B");
  }
  first.RunFrame();
  EXPECT_EQ(first.State().attachCount, 1) << "the second game's end leaves the first game's counts alone";
  EXPECT_EQ(first.GetPointer(), firstPointer);
}

TEST(BoardRun, EachLiveBoardSearchKeepsItsOwnFigures) {
  LevelSession easy(Column());
  easy.RunFrames(kSettle);
  LiveBoardSearch unlimited(*easy.GetPointer());
  EXPECT_TRUE(unlimited.Run());
  EXPECT_GT(unlimited.Nodes(), 0);
  EXPECT_FALSE(unlimited.GaveUp());

  // A budget of one node gives up on a board that needs two, and says so,
  // without touching the other search's figures.
  LevelSession again(Column());
  again.RunFrames(kSettle);
  LiveBoardSearch tight(*again.GetPointer(), 1);
  EXPECT_FALSE(tight.Run());
  EXPECT_TRUE(tight.GaveUp());
  EXPECT_EQ(tight.Nodes(), 1);
  EXPECT_FALSE(again.State().won);
  EXPECT_FALSE(unlimited.GaveUp());
  EXPECT_TRUE(easy.GetPointer()->GameWon);
}
