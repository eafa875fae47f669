// The level checker: a good level passes with its difficulty figures, and each
// way of breaking a level fails with a message naming the level and the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/LevelCheck.h"
#include "LevelFixture.h"
#include "TempPath.h"

namespace {

using fixture::Peg;

// Every wall here is W1, the name the messages give.
WallData Box(float left, float bottom, float right, float top) { return fixture::Box("W1", left, bottom, right, top); }

// Three pegs in a triangle, won clockwise; the hints are the search's rope pieces.
LevelData Triangle() {
  // The pegs' centres are 3.9, 3 and 3.9 apart. The hints run from A to B, B to C and C back to A,
  // with their ends on the outer rims, so playing them in order takes the rope clockwise from the
  // first peg. The tests below change this one level, so it has to pass every check as it stands.
  LevelData l;
  l.name = "Triangle";
  l.circles = {Peg("A", 0, 2.6f, 0.55f, true), Peg("B", 1.5f, -1, 0.6f), Peg("C", -1.5f, -1, 0.6f)};
  l.hints = {{{0.5f, 2.82f}, {2.05f, -0.76f}}, {{1.5f, -1.6f}, {-1.5f, -1.6f}}, {{-2.05f, -0.76f}, {-0.5f, 2.82f}}};
  return l;
}

TEST(LevelCheck, AGoodLevelPassesWithItsFigures) {
  LevelReport r = CheckLevel(Triangle(), "dir/level_099.json");
  // The problem list is empty when the level passes, so front() is called only when there is
  // something in it.
  EXPECT_TRUE(r.Passed()) << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_EQ(r.pegs, 3u);
  EXPECT_GE(r.nodes, 3);
  // One clockwise loop round a triangle: one whole turn, and a rope longer than its sides.
  EXPECT_NEAR(r.wraps, 1.0f, 0.01f);
  // The sides joining the centres add up to 10.8. A rope laid round the outside of the rims has to
  // be longer than that.
  EXPECT_GT(r.length, 3.f + 2 * 3.9f);
}

// One way to spoil the good level: a label for the failure output, the edit to make, and a part of
// the message that must appear.
struct Breakage {
  const char* what;
  std::function<void(LevelData&)> breakIt;
  const char* reason;
};

TEST(LevelCheck, EachBreakageFailsNamingTheLevelAndTheReason) {
  // The levels are built in memory, so these cases reach the checker without passing the file
  // loader's own rules. For the overlap, C moves to x = 0.5, which is 1.0 from B while their radii
  // add up to 1.2. The wall across the rim lies between y = -0.6 and -0.5, so it crosses B below
  // its top at -0.4 but misses its centre at -1.
  const Breakage cases[] = {
      {"peg moved into a wall", [](LevelData& l) { l.walls = {Box(1, -1.2f, 2.5f, -0.9f)}; },
       "circles[1] (\"B\"): a wall runs through it, walls[0] (\"W1\")"},
      {"wrong hint", [](LevelData& l) { std::swap(l.hints[0], l.hints[1]); }, "hints: played as a finger drag they do not win"},
      {"no hints", [](LevelData& l) { l.hints.clear(); }, "hints: has no hint lines"},
      {"peg off a phone's edge", [](LevelData& l) { l.circles[1].x = 2.4f; },
       "circles[1] (\"B\"): reaches outside the view on a 19.5:9 phone"},
      {"peg off a tablet's top", [](LevelData& l) { l.circles[0].y = 4.5f; },
       "circles[0] (\"A\"): reaches outside the view on a 4:3 tablet"},
      // Rims still on screen, but closer to the edge than half a peg.
      {"peg in a phone's side margin", [](LevelData& l) { l.circles[1].x = 1.8f; },
       "circles[1] (\"B\"): reaches outside the view on a 19.5:9 phone"},
      {"peg in a tablet's top margin", [](LevelData& l) { l.circles[0].y = 4.3f; },
       "circles[0] (\"A\"): reaches outside the view on a 4:3 tablet"},
      {"wall across a peg's rim", [](LevelData& l) { l.walls = {Box(1, -0.6f, 2.2f, -0.5f)}; },
       "circles[1] (\"B\"): a wall runs through it, walls[0] (\"W1\")"},
      {"overlapping pegs that are not siblings", [](LevelData& l) { l.circles[2].x = 0.5f; },
       "circles[2] (\"C\"): overlaps circles[1] (\"B\") and they are not siblings"},
      {"tutorial hand at a missing circle",
       [](LevelData& l) { l.tutorials = {TutorialData{"TutorialHand", "B", "", {}, {}}, TutorialData{"MovingTutorialHand", "Z", "", {0, 0}, {1, 0}}}; },
       "tutorials[1].circle: no circle is named \"Z\""},
      {"tutorial hand after a missing circle",
       [](LevelData& l) { l.tutorials = {TutorialData{"NextMovingTutorialHand", "C", "Q", {0, 0}, {1, 0}}}; },
       "tutorials[0].previous: no circle is named \"Q\""},
      {"wall off screen", [](LevelData& l) { l.walls = {Box(2.5f, 3, 3.5f, 3.3f)}; }, "walls[0] (\"W1\"): reaches outside the view"},
      {"unknown achievement", [](LevelData& l) { l.achievements = {"FirstDouble", "Banana"}; },
       "achievements[1]: \"Banana\" is none of the game's achievements"},
      {"board too small", [](LevelData& l) { l.cameraHalfHeight = 40; }, "pixels across at 1080 x 1920, under 40"},
      {"first peg walled in",
       [](LevelData& l) { l.walls = {Box(-1, 1.5f, 1, 1.7f), Box(-1, 3.5f, 1, 3.7f), Box(-1, 1.5f, -0.8f, 3.7f), Box(0.8f, 1.5f, 1, 3.7f)}; },
       "the first peg is blocked in"},
      {"last peg walled in",
       [](LevelData& l) {
         // Four walls form a closed box round C, so no rope can reach it. Its rim spans x from
         // -2.1 to -0.9 and y from -1.6 to -0.4, which just fits between the inner faces of the
         // side walls.
         l.walls = {Box(-2.3f, -0.2f, -0.7f, 0), Box(-2.3f, -2, -0.7f, -1.8f), Box(-2.3f, -2, -2.1f, 0), Box(-0.9f, -2, -0.7f, 0)};
       },
       "the solution search (key S) finds no solution"},
  };
  // Every case starts from a new triangle, so the edits do not add up.
  for (const Breakage& c : cases) {
    LevelData level = Triangle();
    c.breakIt(level);
    LevelReport r = CheckLevel(level, "levels/level_042.json");
    bool found = false;
    // One edit can cause several problems, so the expected one may be anywhere in the list.
    // Calling rfind with position 0 tests for a prefix: the message must begin with the file's
    // name without the "levels/" folder, and the same message must hold the reason.
    for (const std::string& p : r.problems) found |= p.rfind("level_042.json: ", 0) == 0 && p.find(c.reason) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << (r.problems.empty() ? "passed" : r.problems.front());
  }
}

TEST(LevelCheck, ASearchOverItsNodeBudgetFails) {
  LevelCheckOptions tight;
  // The good level needs at least 3 nodes, as the first test checks, so a budget of 2 has to run
  // out before a solution is found.
  tight.searchNodeBudget = 2;
  LevelReport r = CheckLevel(Triangle(), "level_007.json", tight);
  // Stops the test here if nothing was reported, because front() on an empty list is undefined.
  ASSERT_FALSE(r.Passed());
  EXPECT_EQ(r.problems.front(), "level_007.json: the solution search (key S) gave up after 2 nodes, about one second of search");
  // The budget is the checker's alone: the next search runs in full.
  EXPECT_TRUE(CheckLevel(Triangle(), "level_007.json").Passed());
}

// Here the level goes through a file. A refused file gives exactly one problem, the loader's
// message as it is, with no board checks added after it. In the second case the first tutorial
// names a real circle, so the index 1 in the message shows which entry is wrong.
TEST(LevelCheck, AFileTheLoaderRefusesFailsWithTheLoadersMessage) {
  const struct { const char* text; const char* message; } cases[] = {
      {R"({ "name": "x", "circles": [ {"name": "A", "x": 0, "y": 0, "radius": 0.5, "frist": true} ] })",
       "level_005.json: circles[0].frist: unknown field"},
      {R"({ "name": "x", "circles": [ {"name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true}, {"name": "B", "x": 0, "y": -2, "radius": 0.5} ],
            "tutorials": [ {"component": "TutorialHand", "circle": "B"}, {"component": "TutorialHand", "circle": "C"} ] })",
       "level_005.json: tutorials[1].circle: no circle is named \"C\""},
  };
  for (const auto& c : cases) {
    std::string path = UniqueTempPath("level_005.json");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // CheckLevelFile opens it.
    std::ofstream(path) << c.text;
    LevelReport r = CheckLevelFile(path);
    ASSERT_EQ(r.problems.size(), 1u) << c.message;
    EXPECT_EQ(r.problems[0], c.message);
  }
}

}  // namespace
