// Key S hands the board to the solver: headless a slice of work a frame (a
// small board's answer within the frame of the key), the same on every run;
// in a window on a worker while frames keep coming.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "BoardFixture.h"
#include "app/Paths.h"
#include "app/StateFile.h"
#include "board/KeySSearch.h"
#include "board/Pointer.h"
#include "board/SolverJob.h"
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "levels/SolverBoard.h"

using namespace board_test;

namespace {

/// Two columns of `rows` small pegs: the first winning order takes the solver
/// many states to find once the board is large.
LevelData Columns(int rows) {
  std::vector<CircleData> pegs;
  for (int i = 0; i < 2 * rows; ++i) {
    CircleData c = Peg("P" + std::to_string(i), 1.6f * (i % 2) - 0.8f, 6 - 1.1f * (i / 2), 0.4f);
    c.first = i == 0;
    pegs.push_back(c);
  }
  return Level(pegs, {}, 9);
}

/// The loader's largest board: 16 x 16 small pegs.
LevelData Square16() {
  std::vector<CircleData> pegs;
  for (int i = 0; i < 256; ++i) {
    CircleData c = Peg("P" + std::to_string(i), 0.9f * static_cast<float>(i % 16) - 6.75f, 6.75f - 0.9f * static_cast<float>(i / 16), 0.3f);
    c.first = i == 0;
    pegs.push_back(c);
  }
  return Level(pegs, {}, 9);
}

/// Four pegs listed so that the solver's first winning order (in file order)
/// is a third longer than the shortest one.
LevelData BoardWithALongFirstOrder() {
  return Level({FirstPeg("F", 0, 3.5f, 0.5f), Peg("B", -1.5f, 0.5f, 0.5f), Peg("C", 1, 2, 0.5f), Peg("D", -3, -2, 0.5f)});
}

float RopeOf(const solver::Board& board, const std::vector<solver::Step>& order) {
  float length = 0;
  for (const solver::Piece& p : solver::PiecesOf(board, order)) length += (p.arrive - p.leave).Length();
  return length;
}

/// Runs key S on the worker for the test's length.
struct OnWorker {
  OnWorker() { Pointer::SearchOnWorker = true; }
  ~OnWorker() { Pointer::SearchOnWorker = false; }
};

TEST(KeySSearch, HeadlessASmallBoardsAnswerIsPlayedInTheFrameOfTheKeyAndIsTheSameEveryRun) {
  long long nodes[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    LevelSession s(Arc());
    s.RunFrames(kSettle);
    BoardState before = s.State();
    EXPECT_FALSE(before.searchRunning);
    EXPECT_EQ(before.searchResult, "");
    s.TapKey("S");
    BoardState after = s.State();
    EXPECT_TRUE(after.won);
    EXPECT_FALSE(after.searchRunning);
    EXPECT_EQ(after.searchResult, "won");
    EXPECT_GT(after.searchNodes, 0);
    nodes[run] = after.searchNodes;
  }
  EXPECT_EQ(nodes[0], nodes[1]);
}

TEST(KeySSearch, HeadlessABigBoardIsSolvedASliceAFrameWhileFramesKeepComingTheSameOnEveryRun) {
  // 22 pegs in two columns: tens of thousands of states, many slices.
  std::vector<std::string> runs[2];
  int answeredAt[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    LevelSession s(Columns(11));
    s.RunFrames(kSettle);
    s.TapKey("S");
    BoardState st = s.State();
    ASSERT_TRUE(st.searchRunning) << "the board is answered within the first slice: make it harder";
    long long nodes = st.searchNodes;
    int frames = 0;
    while (st.searchRunning && frames < 5000) {
      long long frame = st.frame;
      s.RunFrame();
      ++frames;
      st = s.State();
      EXPECT_EQ(st.frame, frame + 1);
      EXPECT_GE(st.searchNodes, nodes);
      EXPECT_FALSE(st.searchRunning && st.won);
      nodes = st.searchNodes;
      runs[run].push_back(BoardStateToJson(st));
    }
    EXPECT_FALSE(st.searchRunning);
    EXPECT_GT(frames, 3) << "answered in slices, not in one frame";
    EXPECT_EQ(st.searchResult, "won");
    EXPECT_TRUE(st.won);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Debug, "True"), 1);
    answeredAt[run] = frames;
  }
  EXPECT_EQ(answeredAt[0], answeredAt[1]) << "the answer lands at the same frame on every run";
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i << " after the key";
}

TEST(KeySSearch, HeadlessTheLargestBoardNeverHoldsAFrameAndASecondPressDoesNothing) {
  LevelSession s(Square16());
  s.RunFrames(kSettle);
  s.TapKey("S");
  // First the board's lines are worked out (no states yet), then states are
  // expanded; a frame passes after every slice of either.
  long long nodes = 0;
  int frames = 0, pressedAt = -1;
  while (frames < 400 && (pressedAt < 0 || frames < pressedAt + 10)) {
    long long frame = s.State().frame;
    s.RunFrame();
    ++frames;
    BoardState st = s.State();
    EXPECT_EQ(st.frame, frame + 1);
    ASSERT_TRUE(st.searchRunning) << "256 pegs take the solver hundreds of slices";
    EXPECT_GE(st.searchNodes, nodes) << "a second press starts nothing new";
    nodes = st.searchNodes;
    if (nodes > 0 && pressedAt < 0) {
      pressedAt = frames;
      s.TapKey("S");
    }
  }
  EXPECT_GT(pressedAt, 0) << "the search reached its states";
  EXPECT_FALSE(s.State().won);
  // Leaving the level drops the unfinished solve.
}

TEST(KeySSearch, PlaysTheShortestWinningOrderSoItsWinEarnsThreeStars) {
  LevelData level = BoardWithALongFirstOrder();
  const solver::Board board = SolverBoardOf(level);
  const solver::Result r = solver::Solve(board, KeySSearch::SolverLimits(Pointer::KeySNodeBudget));
  ASSERT_EQ(r.verdict, solver::Verdict::Won);
  ASSERT_TRUE(r.analysed);
  ASSERT_GT(RopeOf(board, r.solution), 1.03f * r.par) << "the fixture's first order must be a long one";
  EXPECT_EQ(&KeySSearch::OrderToPlay(r), &r.parSolution);
  level.par = r.par;
  for (bool worker : {false, true}) {
    SCOPED_TRACE(worker ? "on the worker" : "headless");
    Pointer::SearchOnWorker = worker;
    LevelSession s(level);
    s.RunFrames(kSettle);
    s.TapKey("S");
    for (int i = 0; i < 20000 && s.State().searchRunning; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      s.RunFrame();
    }
    s.RunFrame();
    BoardState st = s.State();
    Pointer::SearchOnWorker = false;
    ASSERT_TRUE(st.won);
    ASSERT_TRUE(st.win.has_value());
    EXPECT_NEAR(st.win->ropeLength, r.par, 0.01f);
    EXPECT_EQ(st.win->stars, 3);
  }
}

TEST(KeySSearch, ASecondPassThatCannotFinishLeavesTheFirstOrderToPlay) {
  solver::Result r;
  r.verdict = solver::Verdict::Won;
  r.solution = {{0, true}, {1, true}, {2, true}};
  r.parSolution = {{0, true}, {2, false}, {1, true}};
  r.analysed = false;  // the pass stopped: its order is only the best seen
  EXPECT_EQ(&KeySSearch::OrderToPlay(r), &r.solution);
  r.analysed = true;
  EXPECT_EQ(&KeySSearch::OrderToPlay(r), &r.parSolution);
  r.parSolution.clear();
  EXPECT_EQ(&KeySSearch::OrderToPlay(r), &r.solution);
}

TEST(KeySSearch, ASliceIsEnoughForEveryShippedLevel) {
  ASSERT_GT(ShippedLevelCount(), 0);
  for (int n = 1; n <= ShippedLevelCount(); ++n) {
    SCOPED_TRACE(n);
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(n), level, error)) << error;
    solver::Solving solving(SolverBoardOf(level), KeySSearch::SolverLimits(Pointer::KeySNodeBudget));
    EXPECT_TRUE(solving.Run(SolverJob::kSliceNodes, SolverJob::kSliceWork)) << "headless key S answers in the frame of the key";
    EXPECT_EQ(solving.Answer().verdict, solver::Verdict::Won);
    EXPECT_TRUE(solving.Answer().analysed) << "key S's second pass weighs every order, so it plays the shortest";
  }
}

TEST(KeySSearch, OnTheWorkerFramesKeepComingASecondPressDoesNothingAndLeavingCancels) {
  OnWorker worker;
  LevelSession s(Columns(12));
  s.RunFrames(kSettle);
  s.TapKey("S");
  long long frame = s.State().frame;
  s.RunFrames(10);
  BoardState running = s.State();
  EXPECT_EQ(running.frame, frame + 10);
  ASSERT_TRUE(running.searchRunning) << "a 24-peg board takes the solver far longer than ten frames";
  EXPECT_EQ(running.searchResult, "");
  s.TapKey("S");
  EXPECT_TRUE(s.State().searchRunning);
  EXPECT_GE(s.State().searchNodes, running.searchNodes) << "the second press started nothing new";
  EXPECT_FALSE(s.State().won);
  // The session ends here with the solver still running: it is cancelled and joined.
}

TEST(KeySSearch, OnTheWorkerTheAnswerArrivesAndIsPlayedAsHeadless) {
  OnWorker worker;
  LevelSession s(Arc());
  s.RunFrames(kSettle);
  s.TapKey("S");
  for (int i = 0; i < 20000 && s.State().searchRunning; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s.RunFrame();
  }
  BoardState st = s.State();
  EXPECT_FALSE(st.searchRunning);
  EXPECT_EQ(st.searchResult, "won");
  EXPECT_TRUE(st.won);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Debug, "True"), 1);
}

}  // namespace
