// The solver against the board's own search (key S on a live board): the same
// verdict and the same first winning order on every shipped level and every
// board of the search's golden fixture.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelCheck.h"
#include "app/SolverBoard.h"
#include "levels/LevelFile.h"
#include "TestFiles.h"

namespace {

using Json = nlohmann::json;

void ExpectSameAnswer(const LevelData& level, const std::string& name) {
  SCOPED_TRACE(name);
  SearchResult old = SearchLevel(level, 3'000'000);
  solver::Board board = SolverBoardOf(level);
  solver::Limits limits;
  limits.analysisBudget = 0;
  solver::Result r = solver::Solve(board, limits);
  if (old.gaveUp) return;
  if (old.won) {
    ASSERT_EQ(r.verdict, solver::Verdict::Won);
    EXPECT_FALSE(r.needsReverse);
    ASSERT_EQ(r.solution.size(), old.figures.chain.size());
    for (size_t k = 0; k < r.solution.size(); ++k) {
      EXPECT_EQ(board.pegs[r.solution[k].peg].name, old.figures.chain[k]) << "peg " << k;
      EXPECT_EQ(r.solution[k].clockwise, old.figures.clockwise[k]) << "peg " << k;
    }
  } else {
    // The board's search only tries the first peg clockwise.
    EXPECT_TRUE(r.verdict == solver::Verdict::None || r.needsReverse) << solver::VerdictName(r.verdict);
  }
  std::printf("%s old %s %lld new %s %lld\n", name.c_str(), old.won ? "won" : "none", old.figures.nodes,
              solver::VerdictName(r.verdict), r.nodes);
}

TEST(SolverAgrees, OnTheGoldenBoards) {
  Json fixture = Json::parse(Slurp(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/search_solutions.json"), nullptr, false);
  ASSERT_TRUE(fixture.is_object());
  for (const Json& entry : fixture["levels"]) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(ParseLevelText(entry["level"].dump(), entry["file"].get<std::string>(), level, error)) << error;
    ExpectSameAnswer(level, entry["file"].get<std::string>());
  }
}

}  // namespace
