// The level checker: a good level passes with its difficulty figures, and each
// way of breaking a level fails with a message naming the level and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "levels/LevelSolution.h"
#include "levels/SolverBoard.h"
#include "solver/Solver.h"
#include "LevelFixture.h"
#include "TempPath.h"

namespace {

using fixture::Peg;

// Every wall here is W1, the name the messages give.
WallData Box(float left, float bottom, float right, float top) { return fixture::Box("W1", left, bottom, right, top); }

// Three pegs in a triangle, won clockwise; the hints are the search's rope pieces.
LevelData Triangle() {
  // Hints come in wrap order, A to B, B to C, C to A, and each end lies on a peg's rim. The B to C
  // line runs at y = -1.6, which is the centre -1 less the radius 0.6. Moving or resizing a peg
  // means working out the hint points on it again.
  LevelData l;
  l.name = "Triangle";
  l.circles = {Peg("A", 0, 2.6f, 0.55f, true), Peg("B", 1.5f, -1, 0.6f), Peg("C", -1.5f, -1, 0.6f)};
  l.hints = {{{0.5f, 2.82f}, {2.05f, -0.76f}}, {{1.5f, -1.6f}, {-1.5f, -1.6f}}, {{-2.05f, -0.76f}, {-0.5f, 2.82f}}};
  return l;
}

TEST(LevelCheck, AGoodLevelPassesWithItsFigures) {
  // The path has a folder, and neither its name nor its number has to match the level's own name
  // "Triangle" for the check to pass.
  LevelReport r = CheckLevel(Triangle(), "dir/level_099.json");
  // The first problem is read only when there is one, since front() on an empty vector is
  // undefined.
  EXPECT_TRUE(r.Passed()) << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_EQ(r.pegs, 3u);
  EXPECT_GE(r.nodes, 3);
  // One clockwise loop round a triangle: one whole turn, and a rope longer than its sides.
  EXPECT_NEAR(r.wraps, 1.0f, 0.01f);
  // The sides between centres are 3 for B to C and sqrt(1.5² + 3.6²) = 3.9 for each of the other
  // two, 10.8 in all. The rope runs round the rims as well, so it must come out longer.
  EXPECT_GT(r.length, 3.f + 2 * 3.9f);
}

// One way to spoil a good level: a label for the failure output, the change itself, and a piece of
// text that some problem in the report must contain.
struct Breakage {
  const char* what;
  std::function<void(LevelData&)> breakIt;
  const char* reason;
};

TEST(LevelCheck, EachBreakageFailsNamingTheLevelAndTheReason) {
  // Each change is made to a fresh triangle, so the cases are independent and their order is free.
  // The numbers in the reasons follow from the change: raising the end of the second hint by 0.3
  // gives "0.30 off". A change to Triangle's pegs can therefore alter several of these texts.
  const Breakage cases[] = {
      {"peg moved into a wall", [](LevelData& l) { l.walls = {Box(1, -1.2f, 2.5f, -0.9f)}; },
       "circles[1] (\"B\"): a wall runs through it, walls[0] (\"W1\")"},
      {"hint lines out of order", [](LevelData& l) { std::swap(l.hints[0], l.hints[1]); },
       "hints: the first hint line does not leave the first peg"},
      {"hint lines that break the chain", [](LevelData& l) { std::swap(l.hints[1], l.hints[2]); },
       "hints[1] does not leave the peg the line before it arrives on, in its winding"},
      {"a hint line off its rope piece", [](LevelData& l) { l.hints[1].back().y += 0.3f; },
       "hints[1]: lies 0.30 off the rope piece it draws, from B to C (levelcheck --hints)"},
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
         // Four bars box in C, whose rim spans x from -2.1 to -0.9 and y from -1.6 to -0.4. The
         // side bars come right up to the rim and the other two leave 0.2 above and below, so no
         // wall runs through the peg and the failure comes from the search.
         l.walls = {Box(-2.3f, -0.2f, -0.7f, 0), Box(-2.3f, -2, -0.7f, -1.8f), Box(-2.3f, -2, -2.1f, 0), Box(-0.9f, -2, -0.7f, 0)};
       },
       "the solution search (key S) finds no solution"},
  };
  for (const Breakage& c : cases) {
    LevelData level = Triangle();
    c.breakIt(level);
    LevelReport r = CheckLevel(level, "levels/level_042.json");
    // One breakage may cause several problems, so the expected one may stand anywhere in the list
    // and the others are ignored.
    bool found = false;
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix has
    // no "levels/", which makes the test fail if the folder slips into the message.
    for (const std::string& p : r.problems) found |= p.rfind("level_042.json: ", 0) == 0 && p.find(c.reason) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << (r.problems.empty() ? "passed" : r.problems.front());
  }
}

// Four pegs round an inner one, E, that the rope must take in wound against
// the first; the bar W1 above E shuts the short dips into it from A's side.
LevelData Dip() {
  // The winning order here is A, B, C, E, D. The outer pegs are taken clockwise and E
  // counter-clockwise.
  LevelData l;
  l.name = "Dip";
  l.cameraY = 0.12f;
  l.cameraHalfHeight = 5;
  l.circles = {Peg("A", 0, 3, 0.55f, true), Peg("B", 1.6f, 0.9f, 0.55f), Peg("C", 0, -3, 0.55f), Peg("D", -1.6f, 0.9f, 0.55f),
               Peg("E", 0, -0.3f, 0.5f)};
  l.walls = {Box(-1, 0.75f, 1, 1)};
  // The third line shows the dip: it leaves C on its left side and arrives on E's right side,
  // crossing the line between their centres. The fourth leaves E over its top, under the bar, and
  // arrives on D from below.
  l.hints = {{{0.44f, 3.33f}, {2.04f, 1.23f}},
             {{2.11f, 0.69f}, {0.51f, -3.21f}},
             {{-0.51f, -2.79f}, {0.46f, -0.49f}},
             {{0.05f, 0.2f}, {-1.65f, 0.35f}},
             {{-2.04f, 1.23f}, {-0.44f, 3.33f}}};
  return l;
}

// Six pegs and a bar where every winning order winds two pegs against the first
// (found by a search over small boards); its hints are the solver's pieces.
LevelData TwoDips() {
  // The circles and walls must be in place before SolveLevel runs, because the hints are taken
  // from its answer. If it found no solution the level would have no hints, and the checker would
  // report that instead of what the test is after.
  LevelData l;
  l.name = "TwoDips";
  l.cameraY = 0.12f;
  l.cameraHalfHeight = 5;
  l.circles = {Peg("A", 0.09f, 1.72f, 0.55f, true), Peg("B", 0.66f, 2.94f, 0.55f), Peg("C", 0.04f, -2.69f, 0.55f),
               Peg("D", -1.63f, 1.16f, 0.55f),       Peg("E", 0.44f, -0.56f, 0.5f),  Peg("F", 1.27f, -1.56f, 0.5f)};
  l.walls = {Box(-1.06f, 0.8f, 0.94f, 1.05f)};
  for (const auto& piece : SolveLevel(l, kLevelSearchNodeBudget).pieces) l.hints.push_back(piece);
  return l;
}

// Joins all problems, one to a line, for failure output. An empty report gives "passed", so a test
// that expected a problem says plainly that there was none.
std::string Problems(const LevelReport& r) {
  std::string all;
  for (const std::string& p : r.problems) all += p + "\n";
  return all.empty() ? "passed" : all;
}

TEST(LevelCheck, WhatALevelTeachesIsProvedNeeded) {
  // Each case gives a level, the claims put in its teaches list, and the outcome. The level is
  // given as a function, so it is built when its turn comes, and Triangle and Dip can be named
  // directly.
  const struct {
    const char* what;
    std::function<LevelData()> make;
    std::vector<std::string> teaches;
    const char* reason;  // nullptr: the proof holds and the level passes
  } cases[] = {
      {"any winnable level wraps", Triangle, {"wrap"}, nullptr},
      {"the bar shuts orders the open board has, and E is a dip", Dip, {"wall", "detour"}, nullptr},
      {"a peg under 60 % of the largest",
       [] {
         // 0.33 against the largest radius 0.6 is 55 %, just under the limit of 60 %. Both hints
         // that touch C are changed to fit the smaller rim: the B to C line now ends at y = -1 -
         // 0.33 = -1.33.
         LevelData l = Triangle();
         l.circles[2].radius = 0.33f;
         l.hints = {{{0.5f, 2.82f}, {2.05f, -0.76f}}, {{1.5f, -1.6f}, {-1.5f, -1.33f}}, {{-1.82f, -0.9f}, {-0.5f, 2.82f}}};
         return l;
       },
       {"small"},
       nullptr},
      {"a clockwise loop needs no reversal", Triangle, {"reverse"}, "teaches \"reverse\", but it can be won without reversing the first peg"},
      // B is never wrapped straight from A, C never from B: only the counter-clockwise
      // loop wins, and its hints win as a drag after the tap that reverses A.
      {"one-way siblings shut the clockwise loop",
       [] {
         // The hints are the triangle's own three lines, each turned round and listed in reverse,
         // which gives the order A, C, B. They must follow the one loop that the siblings leave
         // open.
         LevelData l = Triangle();
         l.circles[1].siblings = {"A"};
         l.circles[2].siblings = {"B"};
         l.hints = {{{-0.5f, 2.82f}, {-2.05f, -0.76f}}, {{-1.5f, -1.6f}, {1.5f, -1.6f}}, {{2.05f, -0.76f}, {0.5f, 2.82f}}};
         return l;
       },
       {"reverse"},
       nullptr},
      {"no walls", Triangle, {"wall"}, "teaches \"wall\", but it has no walls"},
      {"a wall that shuts nothing a winning order wants",
       [] {
         // The bar stands in the middle of the triangle, far from the rope that runs round the
         // outside, so removing it changes nothing for the winning loops.
         LevelData l = Triangle();
         l.walls = {Box(-0.4f, 0.2f, 0.4f, 0.4f)};
         return l;
       },
       {"wall"},
       "teaches \"wall\", but taking its walls away opens no winning order"},
      {"a convex loop takes no peg against the first", Triangle, {"detour"},
       "teaches \"detour\", but it can be won without winding a peg against the first"},
      {"every winning order winds two pegs against the first", TwoDips, {"dips"}, nullptr},
      {"one dip is enough", Dip, {"dips"}, "teaches \"dips\", but it can be won winding only E against the first peg"},
      {"no inner pegs to cross between", Dip, {"crossing"},
       "teaches \"crossing\", but it can be won without the rope crossing over between two inner pegs"},
      {"no solid peg", Triangle, {"solid"}, "teaches \"solid\", but it has no solid peg"},
      {"no siblings", Triangle, {"siblings"}, "teaches \"siblings\", but it has no siblings"},
      {"pegs of one size", Triangle, {"small"}, "teaches \"small\", but no peg is under 60 % of the largest one's size"},
  };
  for (const auto& c : cases) {
    LevelData level = c.make();
    level.teaches = c.teaches;
    LevelReport r = CheckLevel(level, "levels/level_042.json");
    // A proof that holds must leave the report entirely empty, so these levels also have to meet
    // every other rule of the checker. A failing proof need only appear among the problems.
    if (!c.reason) {
      EXPECT_TRUE(r.Passed()) << c.what << ": " << Problems(r);
      continue;
    }
    bool found = false;
    for (const std::string& p : r.problems) found |= p.rfind("level_042.json: ", 0) == 0 && p.find(c.reason) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << Problems(r);
  }
}

TEST(LevelCheck, HintLinesThatDrawALosingOrderFail) {
  // Round the ring with E wound like A: the bar and E's place need E against A.
  LevelData level = Dip();
  // The numbers are places in Dip's circle list, where 4 is E and 3 is D. This is the winning
  // order of pegs, but with E given the same winding as the rest.
  const std::vector<solver::Step> order = {{0, true}, {1, true}, {2, true}, {4, true}, {3, true}};
  std::vector<solver::Piece> pieces = solver::PiecesOf(SolverBoardOf(level), order);
  // Five steps must give five pieces, the last one closing the loop back to A. With fewer, the
  // hints would fail for a broken chain and not for the losing order.
  ASSERT_EQ(pieces.size(), order.size());
  level.hints.clear();
  // The lines are the solver's own pieces for this order, so they lie exactly on the rope and join
  // up. That is why the losing order can be expected as the sole problem.
  for (const solver::Piece& p : pieces) level.hints.push_back({p.leave, p.arrive});
  LevelReport r = CheckLevel(level, "level_042.json");
  ASSERT_EQ(r.problems.size(), 1u) << Problems(r);
  EXPECT_EQ(r.problems[0], "level_042.json: hints: the wrap order they draw does not win (A B C E D)");
}

// Four pegs in no symmetric shape, so a mirror of it is a layout of its own.
LevelData Kite() {
  LevelData l;
  l.circles = {Peg("A", 0, 2, 0.5f, true), Peg("B", 1.5f, 0.5f, 0.5f), Peg("C", -1, -1.5f, 0.5f), Peg("D", 0.3f, -2.5f, 0.5f)};
  return l;
}

TEST(LevelCheck, TwoLevelsWithTheSamePegLayoutAreReported) {
  // Scales about the origin first and shifts afterwards; a negative factor mirrors that axis. With
  // (1.4, 1.4, 0.5, -0.3), B at (1.5, 0.5) goes to (2.6, 0.4). Radii stay as they are, so a scaled
  // copy has pegs of the old size.
  auto moved = [](float sx, float sy, float dx, float dy) {
    LevelData l = Kite();
    for (CircleData& c : l.circles) c.x = c.x * sx + dx, c.y = c.y * sy + dy;
    return l;
  };
  const struct {
    const char* what;
    LevelData other;
    const char* how;  // nullptr: not the same layout
  } cases[] = {
      {"itself", Kite(), "shifted and scaled"},
      {"shifted and scaled", moved(1.4f, 1.4f, 0.5f, -0.3f), "shifted and scaled"},
      {"mirrored left to right", moved(-1, 1, 0, 0), "mirrored left to right"},
      {"mirrored top to bottom and smaller", moved(0.8f, -0.8f, 0, 1), "mirrored top to bottom"},
      {"turned upside down", moved(-1, -1, 0, 0), "turned upside down"},
      {"pegs listed the other way round, resized, another first peg",
       [] {
         // Changes the order, the radii and the first mark together while every centre stays put,
         // so a match shows that centres alone decide. The assignment to first also clears the
         // mark on A.
         LevelData l = Kite();
         std::reverse(l.circles.begin(), l.circles.end());
         for (CircleData& c : l.circles) c.radius = 0.3f, c.first = c.name == "D";
         return l;
       }(),
       "shifted and scaled"},
      {"a peg nudged within the tolerance",
       [] {
         LevelData l = Kite();
         l.circles[1].x += 0.1f;
         return l;
       }(),
       "shifted and scaled"},
      {"a peg moved by a peg's width",
       [] {
         LevelData l = Kite();
         // A shift of 1 is a full diameter of these pegs of radius 0.5, ten times the nudge of 0.1
         // that still counts as the same layout.
         l.circles[1].x += 1;
         return l;
       }(),
       nullptr},
      {"stretched on one axis only", moved(1.5f, 1, 0, 0), nullptr},
      {"a peg more",
       [] {
         LevelData l = Kite();
         l.circles.push_back(Peg("E", -1.5f, 1, 0.5f));
         return l;
       }(),
       nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found = NearDuplicateLayouts({{"levels/level_001.json", Kite()}, {"levels/level_002.json", c.other}});
    if (!c.how) {
      // The text after << is evaluated only when the expectation fails, so front() is never called
      // on an empty list.
      EXPECT_TRUE(found.empty()) << c.what << ": " << found.front();
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.what;
    // The match ends at "within ", which leaves the measured distance out of the test. The text in
    // brackets must be right, though, so a mirrored copy reported as merely shifted fails.
    EXPECT_EQ(found[0].rfind(std::string("level_002.json: the same peg layout as level_001.json (") + c.how + ", every peg within ", 0), 0u)
        << c.what << ": " << found[0];
  }
  // A pack of three, two of them the same: one line, naming the later one.
  std::vector<std::string> pack = NearDuplicateLayouts({{"level_001.json", Kite()}, {"level_002.json", Triangle()}, {"level_003.json", moved(-1, 1, 0, 0)}});
  ASSERT_EQ(pack.size(), 1u);
  EXPECT_EQ(pack[0].rfind("level_003.json: the same peg layout as level_001.json (mirrored left to right", 0), 0u) << pack[0];
}

TEST(LevelCheck, AWallNoWinningOrderNeedsFailsUnlessItIsADecoy) {
  // Dip must pass by itself first, which shows that its own bar W1 counts as needed without a
  // decoy mark. Any later problem then comes from the added bar.
  LevelData level = Dip();
  EXPECT_TRUE(CheckLevel(level, "level_042.json").Passed()) << Problems(CheckLevel(level, "level_042.json"));
  // A second bar inside the loop, right of E, where no winning order goes.
  WallData idle = fixture::Box("W2", 0.5f, -1.5f, 0.8f, -1.3f);
  // The second bar is made with the fixture's Box because the helper above names every wall W1,
  // and the message has to tell the two apart.
  level.walls.push_back(idle);
  LevelReport r = CheckLevel(level, "level_042.json");
  ASSERT_EQ(r.problems.size(), 1u) << Problems(r);
  EXPECT_EQ(r.problems[0],
            "level_042.json: walls[1] (\"W2\"): no winning order needs it; mark it \"decoy\": true if it is there to mislead");
  level.walls[1].decoy = true;
  EXPECT_TRUE(CheckLevel(level, "level_042.json").Passed()) << Problems(CheckLevel(level, "level_042.json"));
}

TEST(LevelCheck, AGapTheRopeThreadsNarrowerThanAFingerFails) {
  LevelData level = Triangle();
  // A decoy bar just under B: the rope from B to C runs between B's rim and its corner.
  WallData bar = Box(-0.5f, -2, 1.2f, -1.7f);
  // Without the mark the checker could also complain that no winning order needs the bar. The gap
  // is measured from B to the bar's corner at (1.2, -1.7): sqrt(0.3² + 0.7²) less the radius 0.6
  // is about 0.16 units.
  bar.decoy = true;
  level.walls = {bar};
  LevelReport r = CheckLevel(level, "level_042.json");
  bool found = false;
  for (const std::string& p : r.problems)
    found |= p.rfind("level_042.json: circles[1] (\"B\") and walls[0] (\"W1\"): the rope runs through a gap of ", 0) == 0 &&
             p.find("pixels at 1080 x 1920, under 40") != std::string::npos;
  EXPECT_TRUE(found) << Problems(r);
  // Moved down by a finger's width the gap is fine.
  level.walls = {Box(-0.5f, -2.4f, 1.2f, -2.1f)};
  // The corner is now at (1.2, -2.1), about 0.54 from B's rim. The decoy mark is set again because
  // the whole list was replaced, and here the level must pass with no problem at all.
  level.walls[0].decoy = true;
  EXPECT_TRUE(CheckLevel(level, "level_042.json").Passed()) << Problems(CheckLevel(level, "level_042.json"));
}

TEST(LevelCheck, AParInTheFileMustBeTheSolvers) {
  LevelData level = Triangle();
  level.par = 5;
  LevelReport r = CheckLevel(level, "level_042.json");
  // A wrong par leaves the rest of the level sound, so it is the sole problem. The solver's figure
  // is left out of the comparison, and only the text around it is fixed.
  ASSERT_EQ(r.problems.size(), 1u) << Problems(r);
  EXPECT_EQ(r.problems[0].rfind("level_042.json: par: the file says 5.000, the solver finds ", 0), 0u) << r.problems[0];
  EXPECT_NE(r.problems[0].find("(levelcheck --write-par)"), std::string::npos);
  // No par is no claim; the solver's own passes.
  level.par = -1;
  EXPECT_TRUE(CheckLevel(level, "level_042.json").Passed());
}

TEST(LevelCheck, ASearchOverItsNodeBudgetFails) {
  LevelCheckOptions tight;
  // A full search of this triangle reports at least 3 nodes, as the first test expects, so a
  // budget of 2 is sure to run out.
  tight.searchNodeBudget = 2;
  LevelReport r = CheckLevel(Triangle(), "level_007.json", tight);
  ASSERT_FALSE(r.Passed());
  // Giving up must be the first problem listed and must differ from "finds no solution", since an
  // unfinished search proves nothing about the level.
  EXPECT_EQ(r.problems.front(), "level_007.json: the solution search (key S) gave up after 2 nodes, about one second of search");
  // The budget is the checker's alone: the next search runs in full.
  EXPECT_TRUE(CheckLevel(Triangle(), "level_007.json").Passed());
}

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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker opens it.
    std::ofstream(path) << c.text;
    LevelReport r = CheckLevelFile(path);
    // When the file is refused the report holds the loader's message alone, word for word, with no
    // checks of a half-read level added to it.
    ASSERT_EQ(r.problems.size(), 1u) << c.message;
    EXPECT_EQ(r.problems[0], c.message);
  }
}

}  // namespace
