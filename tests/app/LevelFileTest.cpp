#include <gtest/gtest.h>

#include "TempPath.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "flow/LevelFile.h"

namespace {

const char* kGood = R"({ "name": "Level 1",
  "camera": { "x": 0.5, "y": -1, "halfHeight": 5.5 },
  "circles": [ { "name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true },
               { "name": "B", "x": 1.5, "y": -1, "radius": 0.5, "solid": false, "siblings": ["C"] },
               { "name": "C", "x": -1.5, "y": -1.25, "radius": 0.7, "solid": true } ],
  "walls": [ { "name": "W1", "corners": [[-1,1],[1,1],[-1,0.5],[1,0.5]] } ],
  "hints": [ [[0,2],[1.5,-1]], [[1.5,-1],[-1.5,-1.25],[0,2]] ],
  "achievements": ["FirstWin"] })";

std::string Write(const std::string& name, const std::string& text) {
  std::string path = UniqueTempPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void ExpectSame(const LevelData& a, const LevelData& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.cameraX, b.cameraX);
  EXPECT_EQ(a.cameraY, b.cameraY);
  EXPECT_EQ(a.cameraHalfHeight, b.cameraHalfHeight);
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
  ASSERT_TRUE(ParseLevelText(kGood, "level_001.json", level, error)) << error;
  EXPECT_EQ(level.name, "Level 1");
  EXPECT_FLOAT_EQ(level.cameraX, 0.5f);
  EXPECT_FLOAT_EQ(level.cameraY, -1);
  EXPECT_FLOAT_EQ(level.cameraHalfHeight, 5.5f);
  ASSERT_EQ(level.circles.size(), 3u);
  EXPECT_EQ(level.circles[0].name, "A");
  EXPECT_TRUE(level.circles[0].first);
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
  EXPECT_EQ(level.walls[0].corners[0], (engine::Vec2{-1, 1}));
  EXPECT_EQ(level.walls[0].corners[3], (engine::Vec2{1, 0.5f}));
  ASSERT_EQ(level.hints.size(), 2u);
  EXPECT_EQ(level.hints[1].size(), 3u);
  EXPECT_EQ(level.achievements, std::vector<std::string>{"FirstWin"});
}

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

TEST(LevelFile, RoundTripThroughAFile) {
  LevelData level, again;
  std::string error;
  ASSERT_TRUE(ParseLevelText(kGood, "level_001.json", level, error)) << error;
  std::string path = UniqueTempPath("roundtrip_level.json");
  ASSERT_TRUE(SaveLevelFile(path, level, error)) << error;
  ASSERT_TRUE(LoadLevelFile(path, again, error)) << error;
  ExpectSame(level, again);
  EXPECT_EQ(again.file, path);
  // Saved numbers stay as short as they were written.
  EXPECT_NE(LevelToJson(level).find("-1.25"), std::string::npos);
}

TEST(LevelFile, MessagesNameTheFileNotItsFolder) {
  LevelData level;
  std::string error;
  std::string path = Write("level_003.json", R"({"name": "x", "circles": [{"name": "A", "x": 0, "y": 0, "radius": -1}]})");
  EXPECT_FALSE(LoadLevelFile(path, level, error));
  EXPECT_EQ(error, "level_003.json: circles[0].radius: must be a positive number");
  EXPECT_FALSE(LoadLevelFile(::testing::TempDir() + "no_such_level.json", level, error));
  EXPECT_EQ(error, "no_such_level.json: cannot be opened");
}

TEST(LevelFile, RefusesBadFilesWithOneMessage) {
  const std::string A = R"({"name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true})";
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
       "level_003.json: circles[1].x: must be a finite number"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1e999, "radius": 0.5})"),
       "level_003.json: not valid JSON: number overflow parsing '1e999'"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1e39, "radius": 0.5})"),
       "level_003.json: circles[1].y: must be a finite number"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": 0})"),
       "level_003.json: circles[1].radius: must be a positive number"},
      {level(A + R"(, {"name": "B", "x": 1, "y": 1, "radius": -0.5})"),
       "level_003.json: circles[1].radius: must be a positive number"},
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
       "level_003.json: camera.halfHeight: must be a positive number"},
      {level(A, R"(, "camera": [0, 0, 5])"), "level_003.json: camera: must be an object"},
      {level(A, R"(, "walls": [{"corners": [[0,1],[1,1],[0,0],[1,0]]}])"), "level_003.json: walls[0].name: missing"},
      {level(A, R"(, "walls": [{"name": "W", "corners": [[0,1],[1,1],[0,0]]}])"),
       "level_003.json: walls[0].corners: must hold 4 corners: upper left, upper right, lower left, lower right"},
      {level(A, R"(, "walls": [{"name": "W", "corners": [[0,1],[1,1],[0,0],[1]]}])"),
       "level_003.json: walls[0].corners[3]: must be an [x, y] pair of finite numbers"},
      {level(A, R"(, "walls": [{"name": "W"}])"), "level_003.json: walls[0].corners: missing"},
      {level(A, R"(, "hints": [[[0, 1]]])"), "level_003.json: hints[0]: must be an array of 2 or more [x, y] points"},
      {level(A, R"(, "hints": [[[0, 1], [0, "2"]]])"),
       "level_003.json: hints[0][1]: must be an [x, y] pair of finite numbers"},
      {level(A, R"(, "achievements": [""])"), "level_003.json: achievements[0]: must be a non-empty string"},
  };
  for (const Case& c : cases) {
    LevelData out;
    out.name = "untouched";
    std::string error;
    EXPECT_FALSE(ParseLevelText(c.text, "level_003.json", out, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    EXPECT_EQ(out.name, "untouched");
  }
}

}  // namespace
