/*
 * Checks how JSON text becomes a flat list of touch, key, press and snapshot events in frame
 * order, and how bad text is refused. Most tests pass a literal to ParseInputScript under the name
 * s.json, which comes back as the prefix of the error, and then inspect the events or the message.
 * Drags are also expanded directly with ExpandDrag, so the step arithmetic is tested without JSON,
 * and the last test goes through LoadInputScript with real paths. Messages are compared whole, so
 * a reworded one must change here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempPath.h"
#include "app/InputScript.h"

namespace {

using Kind = ScriptEvent::Kind;

// The events are written with frames 5, 2, 3, 4, 3 and must come out as 2, 3, 3, 4, 5. The sort
// has to be stable: the move and the up share frame 3, and swapping them would lift the finger
// before it moved.
TEST(InputScript, ReadsTouchesKeysAndOrdersByFrame) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"events": [
      {"frame": 5, "key": "S", "action": "up"},
      {"frame": 2, "touch": "down", "world": [0.5, 1.25]},
      {"frame": 3, "touch": "move", "screen": [270, 480]},
      {"frame": 4, "key": "S", "action": "down"},
      {"frame": 3, "touch": "up", "world": [1, 1]}]})",
                               "s.json", s, error))
      << error;
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, Kind::TouchDown);
  EXPECT_EQ(s.events[0].frame, 2);
  EXPECT_TRUE(s.events[0].world);
  // Both coordinates are exact in a float, so plain equality works here.
  EXPECT_EQ(s.events[0].position, (engine::Vec2{0.5f, 1.25f}));
  EXPECT_EQ(s.events[1].kind, Kind::TouchMove);
  // A position given as "screen" goes into the same field as a world one; only this flag tells the
  // two apart.
  EXPECT_FALSE(s.events[1].world);
  EXPECT_EQ(s.events[2].kind, Kind::TouchUp);  // same frame: file order kept
  EXPECT_EQ(s.events[3].kind, Kind::KeyDown);
  EXPECT_EQ(s.events[3].key, "S");
  EXPECT_EQ(s.events[4].kind, Kind::KeyUp);
  // Frames count from 0, so an event on frame 5 needs six frames to run.
  EXPECT_EQ(s.FramesNeeded(), 6);
}

TEST(InputScript, DragMovesAtMostOneStepPerFrameAndVisitsCorners) {
  // The first leg is 0.25 long: two full steps reach 0.2, and the third is cut to 0.05 so that the
  // drag lands on the corner instead of cutting it. The second leg is a single full step. The up
  // then repeats the last point on a frame of its own, which makes six events on frames 10 to 15.
  auto e = ExpandDrag(10, {{0, 0}, {0.25f, 0}, {0.25f, 0.1f}}, 0.1f);
  // down, moves to 0.1, 0.2, 0.25 (corner), then up along the second leg.
  std::vector<engine::Vec2> want = {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.25f, 0}, {0.25f, 0.1f}, {0.25f, 0.1f}};
  ASSERT_EQ(e.size(), want.size());
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i].frame, 10 + static_cast<long long>(i));
    // Steps of 0.1 are not exact in binary, hence a tolerance instead of equality.
    EXPECT_NEAR(e[i].position.x, want[i].x, 1e-6);
    EXPECT_NEAR(e[i].position.y, want[i].y, 1e-6);
    EXPECT_TRUE(e[i].world);
  }
  EXPECT_EQ(e.front().kind, Kind::TouchDown);
  EXPECT_EQ(e[1].kind, Kind::TouchMove);
  EXPECT_EQ(e.back().kind, Kind::TouchUp);
}

// With no leg to walk there are no moves, but the up still takes the next frame, so the touch is
// never pressed and released on the same one.
TEST(InputScript, DragOfOnePointIsATap) {
  auto e = ExpandDrag(0, {{1, 2}}, 0.05f);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, Kind::TouchDown);
  EXPECT_EQ(e[1].kind, Kind::TouchUp);
  EXPECT_EQ(e[1].frame, 1);
}

TEST(InputScript, DragInAScriptUsesTheDefaultStep) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"events": [{"frame": 0, "drag": [[0, 0], [1, 0]]}]})", "s.json", s, error)) << error;
  // 1 / 0.05 = 20 moves between the down and the up.
  ASSERT_EQ(s.events.size(), 22u);
  // The 22 events take one frame each from frame 0, so the last is on frame 21.
  EXPECT_EQ(s.FramesNeeded(), 22);
}

TEST(InputScript, TapIsADownAndAnUpOnTheNextFrame) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"events": [{"frame": 5, "tap": [0.5, -1]}]})", "s.json", s, error)) << error;
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::TouchDown);
  EXPECT_EQ(s.events[0].frame, 5);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::TouchUp);
  EXPECT_EQ(s.events[1].frame, 6);
  // A tap has no "world" or "screen" field of its own; its pair is read as world coordinates, and
  // the up must carry that flag as well as the down.
  EXPECT_TRUE(s.events[1].world);
  EXPECT_FLOAT_EQ(s.events[1].position.y, -1.0f);
  EXPECT_FALSE(ParseInputScript(R"({"events": [{"frame": 0, "tap": [0]}]})", "s.json", s, error));
  EXPECT_EQ(error, "s.json: events[0].tap: must be an [x, y] pair of numbers from -1000000 to 1000000");
}

TEST(InputScript, PressIsADownAndAnUpOnTheNamedWidget) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"events": [{"frame": 7, "press": "Restart"}]})", "s.json", s, error)) << error;
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::PressDown);
  EXPECT_EQ(s.events[0].frame, 7);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::PressUp);
  EXPECT_EQ(s.events[1].frame, 8);
  // The widget's name travels in key, the field that holds the key's name in keyboard events. The
  // up needs it too, since it has no position to go by.
  EXPECT_EQ(s.events[1].key, "Restart");
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"events": [{"frame": 0, "press": ""}]})", "s.json: events[0].press: must be a non-empty string"},
      {R"({"events": [{"frame": 0, "press": 3}]})", "s.json: events[0].press: must be a non-empty string"},
      {R"({"events": [{"frame": 0, "press": "Home", "world": [0, 0]}]})",
       "s.json: events[0].world: does not belong to a press"},
  };
  for (auto c : cases) {
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(InputScript, SnapshotsAreNamedStatesThatNeedNoFrameOfTheirOwn) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(
      R"({"events": [{"frame": 40, "snapshot": "late"}, {"frame": 9, "tap": [0, 0]}, {"frame": 0, "snapshot": "start-0"}]})",
      "s.json", s, error))
      << error;
  // The tap counts as two events, on frames 9 and 10, between the snapshots at 0 and 40. By itself
  // its up would ask for 11 frames; the later snapshot decides the total.
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Snapshot);
  EXPECT_EQ(s.events[0].key, "start-0");
  EXPECT_EQ(s.events[3].key, "late");
  EXPECT_TRUE(s.HasSnapshots());
  // A snapshot at 40 is the state once 40 frames have run: no 41st is needed for it.
  EXPECT_EQ(s.FramesNeeded(), 40);

  // A snapshot's name becomes part of a file name through SnapshotPath. That is why dots and
  // slashes are refused, and why a name may be used once: two snapshots called "a" would share one
  // path.
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {R"({"events": [{"frame": 0, "snapshot": ""}]})", "s.json: events[0].snapshot: must be a non-empty string"},
      {R"({"events": [{"frame": 0, "snapshot": "../up"}]})",
       "s.json: events[0].snapshot: must be 1 to 64 letters, digits, '_' or '-'"},
      {R"({"events": [{"frame": 0, "snapshot": "a.b"}]})",
       "s.json: events[0].snapshot: must be 1 to 64 letters, digits, '_' or '-'"},
      {R"({"events": [{"frame": 0, "snapshot": "a/b"}]})",
       "s.json: events[0].snapshot: must be 1 to 64 letters, digits, '_' or '-'"},
      {R"({"events": [{"frame": 0, "snapshot": "a"}, {"frame": 5, "snapshot": "a"}]})",
       "s.json: events[1].snapshot: \"a\" is taken by an earlier snapshot"},
      {R"({"events": [{"frame": 0, "snapshot": "a", "world": [0, 0]}]})",
       "s.json: events[0].world: does not belong to a snapshot"},
      {R"({"events": [{"frame": 0, "snapshot": "a", "key": "S"}]})",
       "s.json: events[0]: needs exactly one of \"touch\", \"drag\", \"tap\", \"press\", \"key\" or \"snapshot\""},
  };
  for (auto c : bad) {
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
  // The name goes in front of the extension; a path without an extension gets .json added after
  // the name.
  EXPECT_EQ(SnapshotPath("out/state.json", "won"), "out/state.won.json");
  EXPECT_EQ(SnapshotPath("state", "won"), "state.won.json");
}

// Each message gives the path to the field at fault, down to the point within a drag, as in
// events[0].drag[1]. Text that is not JSON has no such path, so a line and column stand in: a lone
// brace fails at column 2, just past its end.
TEST(InputScript, RefusesBadScriptsWithOneMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"{", "s.json: not valid JSON (line 1, column 2)"},
      {"[]", "s.json: must be a JSON object"},
      {"{}", "s.json: events: missing"},
      {R"({"events": {}})", "s.json: events: must be an array of events"},
      {R"({"events": [], "extra": 1})", "s.json: extra: unknown field"},
      {R"({"events": [3]})", "s.json: events[0]: must be an object"},
      {R"({"events": [{"touch": "down", "world": [0, 0]}]})", "s.json: events[0].frame: missing"},
      {R"({"events": [{"frame": -1, "touch": "down", "world": [0, 0]}]})",
       "s.json: events[0].frame: must be a whole number, 0 or more"},
      {R"({"events": [{"frame": 1.5, "touch": "down", "world": [0, 0]}]})",
       "s.json: events[0].frame: must be a whole number, 0 or more"},
      {R"({"events": [{"frame": 0}]})", "s.json: events[0]: needs exactly one of \"touch\", \"drag\", \"tap\", \"press\", \"key\" or \"snapshot\""},
      {R"({"events": [{"frame": 0, "touch": "down", "key": "S"}]})",
       "s.json: events[0]: needs exactly one of \"touch\", \"drag\", \"tap\", \"press\", \"key\" or \"snapshot\""},
      {R"({"events": [{"frame": 0, "touch": "press", "world": [0, 0]}]})",
       "s.json: events[0].touch: must be \"down\", \"move\" or \"up\""},
      {R"({"events": [{"frame": 0, "touch": "down"}]})",
       "s.json: events[0]: a touch needs exactly one of \"world\" or \"screen\""},
      {R"({"events": [{"frame": 0, "touch": "down", "world": [0]}]})",
       "s.json: events[0].world: must be an [x, y] pair of numbers from -1000000 to 1000000"},
      {R"({"events": [{"frame": 0, "touch": "down", "world": [0, 0], "step": 1}]})",
       "s.json: events[0].step: does not belong to a touch event"},
      {R"({"events": [{"frame": 0, "touch": "down", "world": [0, 0], "wrld": 1}]})",
       "s.json: events[0].wrld: unknown field"},
      {R"({"events": [{"frame": 0, "drag": []}]})", "s.json: events[0].drag: must be an array of 1 or more [x, y] points"},
      {R"({"events": [{"frame": 0, "drag": [[0, 0], [1, "x"]]}]})",
       "s.json: events[0].drag[1]: must be an [x, y] pair of numbers from -1000000 to 1000000"},
      {R"({"events": [{"frame": 0, "drag": [[0, 0]], "step": 0}]})", "s.json: events[0].step: must be a number from 0.0001 to 100000"},
      {R"({"events": [{"frame": 0, "key": "S"}]})", "s.json: events[0].action: missing"},
      {R"({"events": [{"frame": 0, "key": "S", "action": "press"}]})",
       "s.json: events[0].action: must be \"down\" or \"up\""},
      {R"({"events": [{"frame": 0, "key": "", "action": "up"}]})", "s.json: events[0].key: must be a non-empty string"},
  };
  for (const Case& c : cases) {
    // A fresh script and error for each case keep a message left by the previous one from passing
    // for this one's.
    InputScript s;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}


TEST(InputScript, DragAdvancesEveryFrameWhereAFloatStepWouldStall) {
  // At x = 10000 a float's spacing is about 0.001: adding 0.0001 to it changes nothing.
  const float step = 1.0f / 8192;  // exact in a float, and below that spacing
  auto e = ExpandDrag(0, {{10000, 0}, {10001, 0}}, step);
  // The drag is 1 long, so it takes 8192 moves, plus the down and the up.
  ASSERT_EQ(e.size(), 8194u);
  // The count made ahead must agree with what ExpandDrag builds. The limit of 2 to the 40th is far
  // above it and does not cut it short.
  EXPECT_EQ(DragTouchCount({{10000, 0}, {10001, 0}}, step, 1LL << 40), 8194);
  // Equal neighbours are allowed: floats near 10000 are 1/1024 apart, so about eight steps round
  // to the same position. What may not happen is a step backwards.
  for (size_t i = 1; i < e.size(); ++i) EXPECT_GE(e[i].position.x, e[i - 1].position.x) << i;
  // The entry before the up is the last move, and it must hit the end point exactly, with no
  // rounding left over.
  EXPECT_EQ(e[e.size() - 2].position, (engine::Vec2{10001, 0}));
  // Counted in full, this drag would come to about 10 billion touches.
  EXPECT_EQ(DragTouchCount({{0, 0}, {1e6f, 0}}, 1e-4f, 1000), 1000) << "counting stops at the limit";
}

// Each of these would take gigabytes or never end if it were built before being checked.
TEST(InputScript, RefusesOversizedInputBeforeBuildingIt) {
  struct Case {
    // A std::string and not a char pointer, because one case has a NUL in the middle and would
    // otherwise end there. The valid script before it is 14 characters long, hence offset 14 in
    // its message.
    std::string text;
    std::string message;
  };
  // The limits work on totals. A drag of length 1 from frame 9999990 has 20 moves and an up, so it
  // ends on frame 10000011, past the last one allowed. Drags of 10000 and 5000 at the default step
  // of 0.05 make about 200000 and 100000 events: the first fits within 250000, so the second gets
  // the blame.
  const std::vector<Case> cases = {
      {R"({"events": [{"frame": 0, "drag": [[0, 0], [1, 0]], "step": 1e-9}]})",
       "s.json: events[0].step: must be a number from 0.0001 to 100000"},
      {R"({"events": [{"frame": 0, "drag": [[-3e38, 0], [3e38, 0]]}]})",
       "s.json: events[0].drag[0]: must be an [x, y] pair of numbers from -1000000 to 1000000"},
      {R"({"events": [{"frame": 0, "drag": [[0, 0], [1e9, 0]]}]})",
       "s.json: events[0].drag[1]: must be an [x, y] pair of numbers from -1000000 to 1000000"},
      {R"({"events": [{"frame": 0, "drag": [[-1e6, 0], [1e6, 0]], "step": 1e-4}]})",
       "s.json: events[0].drag: takes too many frames (the last frame may be 10000000)"},
      {R"({"events": [{"frame": 9999990, "drag": [[0, 0], [1, 0]]}]})",
       "s.json: events[0].drag: takes too many frames (the last frame may be 10000000)"},
      {R"({"events": [{"frame": 0, "drag": [[0, 0], [10000, 0]]}, {"frame": 0, "drag": [[0, 0], [5000, 0]]}]})",
       "s.json: events[1].drag: makes the script longer than 250000 events"},
      {R"({"events": [{"frame": 0, "touch": "down", "world": [1e300, 0]}]})",
       "s.json: events[0].world: must be an [x, y] pair of numbers from -1000000 to 1000000"},
      {std::string(R"({"events": []})") + '\0' + "garbage", "s.json: has a NUL byte at offset 14; not valid JSON"},
      {R"({"events": [)" + std::string(100, '[') + std::string(100, ']') + "]}",
       "s.json: nests arrays and objects more than 64 deep"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error)) << c.text.substr(0, 80);
    EXPECT_EQ(error, c.message) << c.text.substr(0, 80);
    // In the case with two drags the first one is acceptable, yet none of its events may remain
    // once the script is refused.
    EXPECT_TRUE(s.events.empty());
  }
}

TEST(InputScript, FilesThatAreNotScriptsAreNamedInTheMessage) {
  namespace fs = std::filesystem;
  std::string folder = UniqueTempPath("scripts_folder");
  fs::create_directories(folder);
  std::string big = UniqueTempPath("big_script.json");
  {
    // The inner scope closes the stream, so the whole file is on disk before it is loaded.
    std::ofstream out(big, std::ios::binary);
    // The padding is blanks inside an empty array, so the text is still a valid script and only
    // its size can be refused. The limit is 2 to the 20th, 1048576 bytes, and the padding alone
    // passes it by 16.
    out << R"({"events": [)" << std::string((1 << 20) + 16, ' ') << "]}";
  }
  // Messages show only the last part of the path, with a trailing slash ignored, so the expected
  // texts do not depend on where the temp folder is.
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder, "scripts_folder: is a folder, not a file"},
      {folder + "/", "scripts_folder: is a folder, not a file"},
      {folder + "/missing.json", "missing.json: cannot be opened"},
      {big, "big_script.json: is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(LoadInputScript(c.path, s, error)) << c.path;
    EXPECT_EQ(error, c.message) << c.path;
  }
}

}  // namespace
