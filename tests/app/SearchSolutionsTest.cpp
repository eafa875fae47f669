// The solution search (key S) finds the same first solution, after the same
// number of nodes, on every board of the golden fixture: the boards of the
// shipped levels as they were when it was recorded and a few harder ones of
// tests/fixtures/search_boards (a solid peg, a search that fails after trying
// every order), each with the pegs, windings and rope pieces of the solution
// found first. Speeding the search up must not move any of it. The node
// counts are the solver's states (each expanded once); they were recorded
// again when the solver took over key S from the search over the live board,
// with every chain and piece unchanged. After a deliberate change to what the
// search finds, record it again with levelcheck --solutions on the fixture's
// own boards (each entry's "level" written to its "file").
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelCheck.h"
#include "levels/LevelFile.h"
#include "TestFiles.h"

namespace {

using Json = nlohmann::json;

Json Fixture() {
  return Json::parse(Slurp(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/search_solutions.json"), nullptr, false);
}

TEST(SearchSolutions, EveryRecordedBoardGivesTheSameFirstSolutionAfterTheSameNodes) {
  const Json fixture = Fixture();
  ASSERT_TRUE(fixture.is_object() && fixture["levels"].is_array() && !fixture["levels"].empty());
  for (const Json& entry : fixture["levels"]) {
    const std::string file = entry["file"].get<std::string>();
    SCOPED_TRACE(file);
    LevelData level;
    std::string error;
    ASSERT_TRUE(ParseLevelText(entry["level"].dump(), file, level, error)) << error;
    SearchResult r = SearchLevel(level);
    EXPECT_EQ(r.won, entry["won"].get<bool>());
    EXPECT_EQ(r.figures.nodes, entry["nodes"].get<long long>());
    const Json& chain = entry["chain"];
    ASSERT_EQ(r.figures.chain.size(), chain.size());
    for (size_t k = 0; k < chain.size(); ++k) {
      EXPECT_EQ(r.figures.chain[k], chain[k]["peg"].get<std::string>()) << "peg " << k;
      EXPECT_EQ(r.figures.clockwise[k], chain[k]["clockwise"].get<bool>()) << "peg " << k;
      for (int end = 0; end < 2; ++end) {
        const Json& p = chain[k]["piece"][end];
        engine::Vec2 got = r.figures.pieces[k][static_cast<size_t>(end)];
        EXPECT_NEAR(got.x, p[0].get<float>(), 1e-4f) << "peg " << k << " end " << end;
        EXPECT_NEAR(got.y, p[1].get<float>(), 1e-4f) << "peg " << k << " end " << end;
      }
    }
  }
}

}  // namespace
