// Key S hands the board to the solver: headless within the frame of the key,
// the same on every run; in a window on a worker while frames keep coming.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "BoardFixture.h"
#include "board/Pointer.h"
#include "engine/Log.h"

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

/// Runs key S on the worker for the test's length.
struct OnWorker {
  OnWorker() { Pointer::SearchOnWorker = true; }
  ~OnWorker() { Pointer::SearchOnWorker = false; }
};

TEST(KeySSearch, HeadlessTheAnswerIsPlayedInTheFrameOfTheKeyAndIsTheSameEveryRun) {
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
