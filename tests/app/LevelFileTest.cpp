/*
 * Fixes how level files are read, written and refused. A good text is parsed field by field, then
 * saved and loaded again to show that nothing is lost. The larger part is tables of bad input, in
 * which each text has to fail with one exact message giving the file name, the path to the field
 * and the reason. Texts go straight to the parser where they can, and real files are written only
 * for what depends on the file system, such as folders, size and missing files. The messages are
 * compared whole, so changing their wording means changing the tables too.
 */
#include <gtest/gtest.h>

#include "TempPath.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels/LevelFile.h"

namespace {

// A leaves out solid and siblings, so the reading test sees their defaults next to given values.
// The corners run upper left, upper right, lower left, lower right, not round the wall. The value
// -1.25 is looked for in the saved text, so it has to stay.
const char* kGood = R"({ "name": "Level 1",
  "camera": { "x": 0.5, "y": -1, "halfHeight": 5.5 },
  "circles": [ { "name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true },
               { "name": "B", "x": 1.5, "y": -1, "radius": 0.5, "solid": false, "siblings": ["C"] },
               { "name": "C", "x": -1.5, "y": -1.25, "radius": 0.7, "solid": true } ],
  "walls": [ { "name": "W1", "corners": [[-1,1],[1,1],[-1,0.5],[1,0.5]] } ],
  "hints": [ [[0,2],[1.5,-1]], [[1.5,-1],[-1.5,-1.25],[0,2]] ],
  "achievements": ["FirstWin"] })";

// Binary mode keeps the bytes as given on every platform, with no change of line ends. The unnamed
// stream closes before the path is returned, so the caller can open the file at once.
std::string Write(const std::string& name, const std::string& text) {
  std::string path = UniqueTempPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Floats are compared for exact equality, so saving must keep enough digits to bring back the same
// value. A failed ASSERT leaves this helper but not the test that called it. The file path is left
// out because it differs by design, and a field added to LevelData is covered by the round trip
// only once it is compared here.
void ExpectSame(const LevelData& a, const LevelData& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.cameraX, b.cameraX);
  EXPECT_EQ(a.cameraY, b.cameraY);
  EXPECT_EQ(a.cameraHalfHeight, b.cameraHalfHeight);
  // The sizes must agree before the loop, which indexes both lists by the first one's length and
  // would read past the end of a shorter second list.
  ASSERT_EQ(a.circles.size(), b.circles.size());
  for (size_t i = 0; i < a.circles.size(); ++i) {
    const CircleData &p = a.circles[i], &q = b.circles[i];
    EXPECT_EQ(p.name, q.name);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.radius, q.radius);
    EXPECT_EQ(p.first, q.first);
    EXPECT_EQ(p.solid, q.solid);
    EXPECT_EQ(p.siblings, q.siblings);
  }
  ASSERT_EQ(a.walls.size(), b.walls.size());
  for (size_t i = 0; i < a.walls.size(); ++i) {
    EXPECT_EQ(a.walls[i].name, b.walls[i].name);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.walls[i].corners[k], b.walls[i].corners[k]);
  }
  ASSERT_EQ(a.hints.size(), b.hints.size());
  for (size_t i = 0; i < a.hints.size(); ++i) EXPECT_EQ(a.hints[i], b.hints[i]);
  EXPECT_EQ(a.achievements, b.achievements);
}

TEST(LevelFile, ReadsEveryField) {
  LevelData level;
  std::string error;
  // The parser works on the text alone; the name given here is the one its messages would carry,
  // and no such file is opened.
  ASSERT_TRUE(ParseLevelText(kGood, "level_001.json", level, error)) << error;
  EXPECT_EQ(level.name, "Level 1");
  EXPECT_FLOAT_EQ(level.cameraX, 0.5f);
  EXPECT_FLOAT_EQ(level.cameraY, -1);
  EXPECT_FLOAT_EQ(level.cameraHalfHeight, 5.5f);
  ASSERT_EQ(level.circles.size(), 3u);
  EXPECT_EQ(level.circles[0].name, "A");
  EXPECT_TRUE(level.circles[0].first);
  // The file says nothing about solid for A, so this checks the default, while C below has it
  // given as true.
  EXPECT_FALSE(level.circles[0].solid);
  EXPECT_TRUE(level.circles[0].siblings.empty());
  EXPECT_EQ(level.circles[1].name, "B");
  EXPECT_FLOAT_EQ(level.circles[1].x, 1.5f);
  EXPECT_FLOAT_EQ(level.circles[1].y, -1);
  EXPECT_EQ(level.circles[1].siblings, std::vector<std::string>{"C"});
  EXPECT_EQ(level.circles[2].name, "C");
  EXPECT_FLOAT_EQ(level.circles[2].radius, 0.7f);
  EXPECT_TRUE(level.circles[2].solid);
  ASSERT_EQ(level.walls.size(), 1u);
  EXPECT_EQ(level.walls[0].name, "W1");
  // The parentheses round the braces are needed: the preprocessor would take the comma inside bare
  // braces as the start of another macro argument.
  EXPECT_EQ(level.walls[0].corners[0], (engine::Vec2{-1, 1}));
  EXPECT_EQ(level.walls[0].corners[3], (engine::Vec2{1, 0.5f}));
  ASSERT_EQ(level.hints.size(), 2u);
  EXPECT_EQ(level.hints[1].size(), 3u);
  EXPECT_EQ(level.achievements, std::vector<std::string>{"FirstWin"});
}

// A name and one circle marked first are all that a level needs. The camera then looks at the
// origin with a half height of 5, and the lists are empty.
TEST(LevelFile, OptionalFieldsTakeTheirDefaults) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(R"({"name": "Tiny", "circles": [{"name": "A", "x": 0, "y": 0, "radius": 1, "first": true}]})",
                             "tiny.json", level, error))
      << error;
  EXPECT_FLOAT_EQ(level.cameraX, 0);
  EXPECT_FLOAT_EQ(level.cameraY, 0);
  EXPECT_FLOAT_EQ(level.cameraHalfHeight, 5);
  EXPECT_TRUE(level.walls.empty());
  EXPECT_TRUE(level.hints.empty());
  EXPECT_TRUE(level.achievements.empty());
}

// The text is parsed, saved and loaded into a second object, so the two can differ only through
// what saving and loading do.
TEST(LevelFile, RoundTripThroughAFile) {
  LevelData level, again;
  std::string error;
  ASSERT_TRUE(ParseLevelText(kGood, "level_001.json", level, error)) << error;
  std::string path = UniqueTempPath("roundtrip_level.json");
  ASSERT_TRUE(SaveLevelFile(path, level, error)) << error;
  ASSERT_TRUE(LoadLevelFile(path, again, error)) << error;
  ExpectSame(level, again);
  // Loading from disk records the path exactly as it was given, folder included, although messages
  // show the file name alone.
  EXPECT_EQ(again.file, path);
  // Saved numbers stay as short as they were written.
  EXPECT_NE(LevelToJson(level).find("-1.25"), std::string::npos);
}

TEST(LevelFile, MessagesNameTheFileNotItsFolder) {
  LevelData level;
  std::string error;
  // This circle is also not marked first, yet the radius is what gets reported: a field's range is
  // checked before the rule that one circle must be first.
  std::string path = Write("level_003.json", R"({"name": "x", "circles": [{"name": "A", "x": 0, "y": 0, "radius": -1}]})");
  EXPECT_FALSE(LoadLevelFile(path, level, error));
  EXPECT_EQ(error, "level_003.json: circles[0].radius: must be a number from 0.001 to 1000");
  // The path is built without creating anything, so the open itself must fail. No test may write a
  // file of this name to the temp folder.
  EXPECT_FALSE(LoadLevelFile(::testing::TempDir() + "no_such_level.json", level, error));
  EXPECT_EQ(error, "no_such_level.json: cannot be opened");
}

TEST(LevelFile, RefusesBadFilesWithOneMessage) {
  // A sound first circle for the cases to build on. With it in place, the fault that a case adds
  // is the one reported, and not a missing first circle.
  const std::string A = R"({"name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true})";
  // Wraps a list of circles in an otherwise complete level; extra goes in after the circles and
  // must bring its own leading comma.
  auto level = [](const std::string& circles, const std::string& extra = "") {
    return R"({"name": "L", "circles": [)" + circles + "]" + extra + "}";
  };
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "level_003.json: not valid JSON (line 1, column 1)"},
      {"{\"name\": \"L\",\n  \"circles\": [ oops ] }", "level_003.json: not valid JSON (line 2, column 16)"},
      {"[1, 2]", "level_003.json: must be a JSON object"},
      {R"({"circles": [])", "level_003.json: not valid JSON (line 1, column 15)"},
      {R"({"circles": []})", "level_003.json: name: missing"},
      {R"({"name": 3, "circles": []})", "level_003.json: name: must be a non-empty string"},
      {R"({"name": "L"})", "level_003.json: circles: missing"},
      {R"({"name": "L", "circles": {}})", "level_003.json: circles: must be an array of circles"},
      {level(""), "level_003.json: circles: no circle is marked first"},
      {level(A, R"(, "walls": [], "cirles": [])"), "level_003.json: cirles: unknown field"},
      {level("7"), "level_003.json: circles[0]: must be an object"},
      {level(R"({"x": 0, "y": 2, "radius": 0.5})"), "level_003.json: circles[0].name: missing"},
      {level(A + R"(, {"name": "B", "y": 1, "radius": 0.5})"), "level_003.json: circles[1].x: missing"},
      {level(A + R"(, {"name": "B", "x": "1", "y": 1, "radius": 0.5})"),
       "level_003.json: circles[1].x: must be a number from -10000 to 10000"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1e999, "radius": 0.5})"),
       "level_003.json: not valid JSON: number overflow parsing '1e999'"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1e39, "radius": 0.5})"),
       "level_003.json: circles[1].y: must be a number from -10000 to 10000"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0})"),
       "level_003.json: circles[1].radius: must be a number from 0.001 to 1000"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": -0.5})"),
       "level_003.json: circles[1].radius: must be a number from 0.001 to 1000"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "solid": 1})"),
       "level_003.json: circles[1].solid: must be true or false"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "frist": true})"),
       "level_003.json: circles[1].frist: unknown field"},
      {level(A + R"(, {"name": "A", "x": 1, "y": 1, "radius": 0.5})"),
       "level_003.json: circles[1].name: \"A\" is already the name of circles[0]"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "first": true})"),
       "level_003.json: circles[1].first: only one circle may be first, circles[0] is first already"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "siblings": "A"})"),
       "level_003.json: circles[1].siblings: must be an array of circle names"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "siblings": ["A", "Z"]})"),
       "level_003.json: circles[1].siblings[1]: no circle is named \"Z\""},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "siblings": ["B"]})"),
       "level_003.json: circles[1].siblings[0]: a circle cannot be its own sibling"},
      {level(A, R"(, "camera": {"x": 0, "y": 0, "halfHeight": 0})"),
       "level_003.json: camera.halfHeight: must be a number from 0.001 to 1000"},
      {level(A, R"(, "camera": [0, 0, 5])"), "level_003.json: camera: must be an object"},
      {level(A, R"(, "walls": [{"corners": [[0,1],[1,1],[0,0],[1,0]]}])"), "level_003.json: walls[0].name: missing"},
      {level(A, R"(, "walls": [{"name": "W", "corners": [[0,1],[1,1],[0,0]]}])"),
       "level_003.json: walls[0].corners: must hold 4 corners: upper left, upper right, lower left, lower right"},
      {level(A, R"(, "walls": [{"name": "W", "corners": [[0,1],[1,1],[0,0],[1]]}])"),
       "level_003.json: walls[0].corners[3]: must be an [x, y] pair of numbers from -10000 to 10000"},
      {level(A, R"(, "walls": [{"name": "W"}])"), "level_003.json: walls[0].corners: missing"},
      {level(A, R"(, "hints": [[[0, 1]]])"), "level_003.json: hints[0]: must be an array of 2 or more [x, y] points"},
      {level(A, R"(, "hints": [[[0, 1], [0, "2"]]])"),
       "level_003.json: hints[0][1]: must be an [x, y] pair of numbers from -10000 to 10000"},
      {level(A, R"(, "achievements": [""])"), "level_003.json: achievements[0]: must be a non-empty string"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0.5, "radius": 2})"),
       "level_003.json: circles[1].radius: the key is given twice; each key may appear once"},
      {R"({"name": "L", "name": "M", "circles": [)" + A + "]}",
       "level_003.json: name: the key is given twice; each key may appear once"},
      {level(A, R"(, "walls": [], "camera": {"x": 0, "y": 0, "x": 1, "halfHeight": 5})"),
       "level_003.json: camera.x: the key is given twice; each key may appear once"},
      {level(A, R"(, "hints": [[[0, 1], [1, 2]]], "walls": [{"name": "W", "corners": [[0,1],[1,1],[0,0],[1,0]]},
         {"name": "V", "name": "V", "corners": [[0,1],[1,1],[0,0],[1,0]]}])"),
       "level_003.json: walls[1].name: the key is given twice; each key may appear once"},
  };
  for (const Case& c : cases) {
    LevelData out;
    // A marker put in beforehand. A refused text must leave the caller's level as it was, even
    // when the fault comes late in the file.
    out.name = "untouched";
    std::string error;
    EXPECT_FALSE(ParseLevelText(c.text, "level_003.json", out, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    EXPECT_EQ(out.name, "untouched");
  }
}


// Numbers the board cannot work with, pegs it cannot wrap, and levels too big
// to set up quickly: each refused with the field and the reason.
TEST(LevelFile, RefusesOutOfRangeNumbersOverlapsAndOversizedLevels) {
  // std::to_string writes six decimals, so 0.5 becomes 0.500000 and 1e-50 would become 0.000000.
  // That is why the cases with extreme numbers are written out as text and do not use this helper.
  auto peg = [](const std::string& name, double x, double y, double r, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
           R"(, "radius": )" + std::to_string(r) + more + "}";
  };
  const std::string A = peg("A", 0, 2, 0.5, R"(, "first": true)");
  auto level = [](const std::string& circles, const std::string& extra = "") {
    return R"({"name": "L", "circles": [)" + circles + "]" + extra + "}";
  };
  // Repeats one item n times with commas between. The copies are identical, names included, so it
  // suits walls and points but not circles, whose names and centres must differ.
  auto many = [](const std::string& one, int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? ", " : "") + one;
    return list;
  };
  // The pegs stand 2 apart with radius 0.5 and have their own names, so their number is the one
  // thing wrong. None is marked first; A is added for that, which makes the reported count 257 + 1
  // = 258.
  std::string pegs257;
  for (int i = 0; i < 257; ++i) pegs257 += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                                           R"(", "x": )" + std::to_string(i * 2) + R"(, "y": 0, "radius": 0.5})";
  const std::string wall = R"({"name": "W", "corners": [[0,1],[1,1],[0,0],[1,0]]})";
  struct Case {
    std::string text;
    std::string message;
  };
  // A has its centre at (0, 2) and radius 0.5. B at 0.9 with the same radius overlaps it, since
  // 0.9 is less than 1. B at 0.1 with radius 0.2 reaches only 0.3 from A's centre, so it lies
  // inside, and being a sibling does not excuse that. The later circle of the pair is the one
  // named, whichever is larger. The NUL is added as a string of length 1 because a plain literal
  // would end there.
  const std::vector<Case> cases = {
      {level(A + ", " + R"({"name": "B", "x": 1e19, "y": 0, "radius": 0.5})"),
       "level_003.json: circles[1].x: must be a number from -10000 to 10000"},
      {level(A + ", " + R"({"name": "B", "x": 0, "y": -10000.5, "radius": 0.5})"),
       "level_003.json: circles[1].y: must be a number from -10000 to 10000"},
      {level(A + ", " + R"({"name": "B", "x": 3, "y": 0, "radius": 1e-50})"),
       "level_003.json: circles[1].radius: must be a number from 0.001 to 1000"},
      {level(A + ", " + R"({"name": "B", "x": 3, "y": 0, "radius": 1001})"),
       "level_003.json: circles[1].radius: must be a number from 0.001 to 1000"},
      {level(A, R"(, "camera": {"halfHeight": 1e-4})"),
       "level_003.json: camera.halfHeight: must be a number from 0.001 to 1000"},
      {level(A, R"(, "camera": {"x": 20000})"), "level_003.json: camera.x: must be a number from -10000 to 10000"},
      {level(A, R"(, "walls": [{"name": "W", "corners": [[0,1],[1e5,1],[0,0],[1,0]]}])"),
       "level_003.json: walls[0].corners[1]: must be an [x, y] pair of numbers from -10000 to 10000"},
      {level(A, R"(, "hints": [[[0, 1], [0, -1e5]]])"),
       "level_003.json: hints[0][1]: must be an [x, y] pair of numbers from -10000 to 10000"},
      {level(A + ", " + peg("B", 0, 2, 0.5)), "level_003.json: circles[1]: has the same centre as circles[0] (\"A\")"},
      {level(A + ", " + peg("B", 0.1, 2, 0.2, R"(, "siblings": ["A"])")),
       "level_003.json: circles[1]: lies inside circles[0] (\"A\") or holds it"},
      {level(peg("B", 0.1, 2, 2) + ", " + A), "level_003.json: circles[1]: lies inside circles[0] (\"B\") or holds it"},
      {level(A + ", " + peg("B", 0.9, 2, 0.5)),
       "level_003.json: circles[1]: overlaps circles[0] (\"A\"); only siblings may overlap"},
      {level(pegs257 + ", " + A), "level_003.json: circles: has 258 circles, at most 256 are allowed"},
      {level(A, R"(, "walls": [)" + many(wall, 257) + "]"), "level_003.json: walls: has 257 walls, at most 256 are allowed"},
      {level(A, R"(, "hints": [[)" + many("[0, 1]", 257) + "]]"),
       "level_003.json: hints[0]: has 257 points, at most 256 are allowed"},
      {level(A) + std::string(1, '\0') + "trailing garbage",
       "level_003.json: has a NUL byte at offset " + std::to_string(level(A).size()) + "; not valid JSON"},
      {std::string(70, '[') + std::string(70, ']'), "level_003.json: nests arrays and objects more than 64 deep"},
  };
  for (const Case& c : cases) {
    LevelData out;
    std::string error;
    // Some of these texts hold hundreds of items, so the output shows only the first 120
    // characters.
    EXPECT_FALSE(ParseLevelText(c.text, "level_003.json", out, error)) << c.text.substr(0, 120);
    EXPECT_EQ(error, c.message) << c.text.substr(0, 120);
  }
  // Siblings may overlap, and pegs may just touch; the largest allowed level loads.
  LevelData out;
  std::string error;
  // Only B lists A as a sibling, and that one side is enough to allow the overlap.
  EXPECT_TRUE(ParseLevelText(level(A + ", " + peg("B", 0.9, 2, 0.5, R"(, "siblings": ["A"])")), "l.json", out, error))
      << error;
  // The centres are 1 apart and the radii add up to 1, so the pegs touch without overlapping. The
  // limit itself is allowed.
  EXPECT_TRUE(ParseLevelText(level(A + ", " + peg("B", 1, 2, 0.5)), "l.json", out, error)) << error;
  // 255 pegs and A make exactly 256. They stand 2 apart from x = -300 to 208, far below A, so no
  // overlap gets in the way. Each item starts with a comma because the list follows A.
  std::string pegs256;
  for (int i = 0; i < 255; ++i) pegs256 += std::string(R"(, {"name": "P)") + std::to_string(i) + R"(", "x": )" +
                                           std::to_string(i * 2 - 300) + R"(, "y": -9000, "radius": 0.5})";
  // The 256 walls are copies of one another, so this also shows that walls may share a name and a
  // place, unlike circles.
  EXPECT_TRUE(ParseLevelText(level(A + pegs256, R"(, "walls": [)" + many(wall, 256) + "]"), "l.json", out, error))
      << error;
  // The same object held two circles from the parse before. A count of exactly 256 shows that a
  // new parse replaces the old list and does not add to it.
  EXPECT_EQ(out.circles.size(), 256u);
}

TEST(LevelFile, FilesThatAreNotLevelsAreNamedInTheMessage) {
  std::string folder = UniqueTempPath("levels_folder");
  std::filesystem::create_directories(folder);
  // The padding is blanks inside the array, so the text is still well-formed JSON. The blanks
  // alone come to 1048577 bytes, one over the limit, so the size must be what gets it refused,
  // before the missing first circle is noticed.
  std::string big = Write("level_big.json", R"({"name": "L", "circles": [)" + std::string((1 << 20) + 1, ' ') + "]}");
  const struct {
    // The folder is given plain and with one or two slashes at its end. The message must still
    // show its name, where taking whatever follows the last slash would give an empty one.
    std::string path;
    std::string message;
  } cases[] = {
      {folder, "levels_folder: is a folder, not a file"},
      {folder + "/", "levels_folder: is a folder, not a file"},
      {folder + "//", "levels_folder: is a folder, not a file"},
      {big, "level_big.json: is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    LevelData level;
    std::string error;
    EXPECT_FALSE(LoadLevelFile(c.path, level, error)) << c.path;
    EXPECT_EQ(error, c.message) << c.path;
  }
}

}  // namespace
