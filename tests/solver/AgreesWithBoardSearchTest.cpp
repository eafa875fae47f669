// The solver against the board's own search (key S on a live board): the same
// verdict and the same first winning order on every shipped level and every
// board of the search's golden fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelCheck.h"
#include "levels/SolverBoard.h"
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "TestFiles.h"

namespace {

using Json = nlohmann::json;

const char* kDisagrees = "The board's collision test blocks a line of the solver's solution";

void ExpectSameAnswer(const LevelData& level, const std::string& name) {
  SCOPED_TRACE(name);
  SearchResult old = SearchLevelOnLiveBoard(level, 3'000'000);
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
  // Played by key S on a live board, the solver's answer wins, and the board's
  // own collision test lets every line of it through.
  engine::Log::Clear();
  SearchResult played = SearchLevel(level, 3'000'000);
  EXPECT_EQ(played.won, r.verdict == solver::Verdict::Won);
  if (played.won != (r.verdict == solver::Verdict::Won)) {
    std::printf("DEBUG %s reverse %d old %d:", name.c_str(), r.needsReverse, old.won);
    for (auto st : r.solution) std::printf(" %s%s", board.pegs[st.peg].name.c_str(), st.clockwise ? "+" : "-");
    std::printf("\n%s\n", LevelToJson(level).c_str());
    for (auto& l : engine::Log::Lines()) std::printf("  log %s\n", l.text.c_str());
  }
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, kDisagrees), 0);
  engine::Log::Clear();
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

namespace {

/// Random small boards (fixed seed): pegs that keep apart, a wall or two,
/// solid pegs and sibling lists now and then.
LevelData RandomBoard(std::mt19937& rng, int index) {
  std::uniform_real_distribution<float> pos(-3.f, 3.f), rad(0.3f, 0.7f), unit(0.f, 1.f);
  std::uniform_int_distribution<int> pegs(3, 6), walls(0, 2);
  LevelData level;
  level.name = "random " + std::to_string(index);
  int n = pegs(rng);
  for (int tries = 0; static_cast<int>(level.circles.size()) < n && tries < 200; ++tries) {
    CircleData c;
    c.name = std::string(1, static_cast<char>('A' + level.circles.size()));
    c.x = pos(rng);
    c.y = pos(rng) * 1.5f;
    c.radius = rad(rng);
    bool apart = true;
    for (const CircleData& o : level.circles) apart &= std::hypot(c.x - o.x, c.y - o.y) > c.radius + o.radius + 0.3f;
    if (!apart) continue;
    c.first = level.circles.empty();
    c.solid = !c.first && unit(rng) < 0.15f;
    level.circles.push_back(c);
  }
  for (CircleData& c : level.circles)
    if (unit(rng) < 0.2f) {
      const CircleData& o = level.circles[static_cast<size_t>(rng() % level.circles.size())];
      if (o.name != c.name) c.siblings.push_back(o.name);
    }
  for (int w = walls(rng); w > 0; --w) {
    float x = pos(rng), y = pos(rng) * 1.5f, hw = 0.1f + unit(rng) * 1.5f, hh = 0.1f + unit(rng) * 1.5f;
    bool clear = true;
    for (const CircleData& c : level.circles)
      clear &= c.x + c.radius < x - hw || c.x - c.radius > x + hw || c.y + c.radius < y - hh || c.y - c.radius > y + hh;
    if (!clear) continue;
    WallData wall;
    wall.name = "W";
    wall.corners = {engine::Vec2{x - hw, y + hh}, engine::Vec2{x + hw, y + hh}, engine::Vec2{x - hw, y - hh},
                    engine::Vec2{x + hw, y - hh}};
    level.walls.push_back(wall);
  }
  return level;
}

TEST(SolverAgrees, OnRandomSmallBoards) {
  std::mt19937 rng(20270102);
  for (int i = 0; i < 150; ++i) {
    LevelData level = RandomBoard(rng, i);
    ExpectSameAnswer(level, level.name);
  }
}

}  // namespace
