// The real program, run as tools and scripts run it: exit status, messages,
// state file and screenshot.
#include <gtest/gtest.h>

#include <map>

#include "TempPath.h"
#include "TestFiles.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Paths.h"
#include "levels/ShareCode.h"
#include "engine/AudioBackend.h"
#include "engine/RenderBackend.h"

namespace {

using Json = nlohmann::json;

// Drives the built executable through the shell and judges it by what it leaves behind: exit
// status, standard error, a JSON state file or a PNG. A test usually writes a script of
// frame-stamped events with Write, starts the program on it, checks the status and only then
// parses the state, because a failed run may leave no state to read. Kaveli builds the command
// line, adds a data folder and gathers the outcome in a RunResult. Tests that reuse a data folder
// across runs, change the environment or switch user build their own command instead.
struct RunResult {
  int status = -1;
  std::string err;
};

// The prefix becomes part of the file name, and error messages quote that name without its folder,
// as in "kaveli: kaveli_runner_level_bad.json: ...". Changing the prefix breaks the tests that
// compare whole messages.
std::string Temp(const std::string& name) { return UniqueTempPath("kaveli_runner_" + name); }

// The stream is a temporary, so it is destroyed at the end of the statement. That flushes and
// closes the file before the caller starts the program that reads it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs kaveli with these arguments (already quoted) and a throwaway data folder.
RunResult Kaveli(const std::string& args) {
  std::string errFile = Temp("stderr.txt");
  // The arguments are pasted into a shell command as they are, so a path with a space would split
  // unless the caller quoted it. Standard error goes to a file because std::system hands back only
  // a status.
  std::string cmd = std::string(KAVELI_BINARY) + " --data-dir " + Quote(Temp("data")) + " " + args + " >/dev/null 2>" +
                    Quote(errFile);
  RunResult r;
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not an exit code, and WEXITSTATUS means something only
  // after a normal exit. Anything else becomes -1, which matches none of the 0, 1 or 2 the tests
  // expect.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Slurp(errFile);
  return r;
}

// The path comes back already quoted, so callers join it straight into the arguments and must not
// quote it again.
std::string LevelOne() { return Quote(LevelFilePath(1)); }

TEST(Runner, ScriptedDragSolvesLevelOne) {
  std::string state = Temp("solve_state.json");
  // Removing a state left by an earlier run means the file parsed below can only come from this
  // one.
  std::remove(state.c_str());
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --input " +
                 Quote(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/level_001_solution.json") + " --state-out " +
                 Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json s = Json::parse(Slurp(state));
  EXPECT_EQ(s["won"], true);
  // Level one has two pegs, A and B, so a single attach completes it: B is used and its previous
  // peg is A.
  EXPECT_EQ(s["attachCount"], 1);
  EXPECT_EQ(s["circles"][1]["name"], "B");
  EXPECT_EQ(s["circles"][1]["used"], true);
  EXPECT_EQ(s["circles"][1]["previous"], "A");
}

TEST(Runner, ScriptedWinListsTheAttachAndWinSoundsUntilTheirClipsEnd) {
  std::string state = Temp("sound_state.json");
  std::remove(state.c_str());
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --input " +
                       Quote(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/level_001_solution.json") +
                       " --state-out " + Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json audio = Json::parse(Slurp(state))["audio"];
  int attaches = 0, wins = 0;
  for (const Json& s : audio["sounds"]) {
    std::string clip = s["clip"];
    double seconds = 0;
    std::string error;
    // The length is read for music clips too, before they are skipped, so every clip the state
    // lists must exist in the sounds folder and be readable.
    ASSERT_TRUE(engine::ReadClipLength(AssetsDir() + "/sounds/" + clip, seconds, error)) << clip << ": " << error;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // same form is used for clip, source and message prefixes elsewhere.
    if (clip.rfind("music_", 0) == 0) continue;  // still playing at the end of the run
    // A wrap's click plays on an attach source; the win's star plucks reuse its clips on SoundFx.
    attaches += clip.rfind("attach_", 0) == 0 && s["source"].get<std::string>().rfind("AttachSource", 0) == 0;
    wins += clip.rfind("win_", 0) == 0;
    // Sounds are timed in frames at 60 a second, rounded up: a clip of 0.51 s is 30.6 frames and
    // ends 31 frames after it began. Taking off 1e-6 keeps a whole number of frames from rounding
    // up when the product lands a hair above it, so 0.5 s stays 30.
    EXPECT_EQ(s["endFrame"].get<long long>() - s["frame"].get<long long>(),
              static_cast<long long>(std::ceil(seconds * 60 - 1e-6)))
        << clip;
  }
  EXPECT_EQ(attaches, 1);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(audio["music"]["clip"].is_string());
  EXPECT_EQ(audio["muted"], false);
}

// The playlist is the only thing that starts music: each track plays to its
// end, and the next one starts two seconds later, never over it or cut short.
TEST(Runner, AWholeGameRunStartsEachTrackOnlyWhenThePreviousHasEndedPlusTheGap) {
  std::string state = Temp("music_state.json");
  std::remove(state.c_str());
  // 200 seconds at 60 frames a second, 12000 frames in all.
  const int frames = 200 * 60;
  RunResult r = Kaveli("--headless --frames " + std::to_string(frames) + " --state-out " + Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json sounds = Json::parse(Slurp(state))["audio"]["sounds"];
  std::vector<Json> music;
  for (const Json& s : sounds)
    if (s["clip"].get<std::string>().rfind("music_", 0) == 0) music.push_back(s);
  ASSERT_GE(music.size(), 3u) << "200 s hold several tracks";
  EXPECT_EQ(music[0]["frame"], 1) << "the music starts with the game";
  for (size_t i = 0; i < music.size(); ++i) {
    const Json& m = music[i];
    EXPECT_EQ(m["source"], "Main Camera");
    ASSERT_TRUE(m["endFrame"].is_number_integer()) << "a track ends; nothing loops";
    double seconds = 0;
    std::string error;
    ASSERT_TRUE(engine::ReadClipLength(AssetsDir() + "/sounds/" + m["clip"].get<std::string>(), seconds, error));
    long long length = static_cast<long long>(std::ceil(seconds * 60 - 1e-6));
    long long played = m["endFrame"].get<long long>() - m["frame"].get<long long>();
    // Only a track with another after it must have played in full. The last one may be cut off by
    // the end of the run, so its length is just an upper limit.
    if (i + 1 < music.size()) {
      EXPECT_EQ(played, length) << "track " << i << " plays to its end";
      long long gap = music[i + 1]["frame"].get<long long>() - m["endFrame"].get<long long>();
      // Two seconds are 120 frames; one frame either way is allowed for rounding.
      EXPECT_GE(gap, 119) << "track " << i + 1 << " waits two seconds after the one before";
      EXPECT_LE(gap, 121) << "track " << i + 1;
    } else {
      EXPECT_LE(played, length);
      // If the last listed track had ended at frame 11878 or sooner, a gap of at most 121 frames
      // would have started another by frame 11999, inside the run. An end later than 11878
      // therefore shows that the list is complete.
      EXPECT_GT(m["endFrame"].get<long long>(), frames - 122) << "no track is missing at the end";
    }
  }
}

TEST(Runner, StateFileHasEveryField) {
  std::string state = Temp("fields_state.json");
  std::string script = Temp("fields_script.json");
  Write(script, R"({"events": [{"frame": 2, "key": "S", "action": "down"}, {"frame": 3, "key": "S", "action": "up"}]})");
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --input " + Quote(script) + " --frames 10 --state-out " +
                 Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json s = Json::parse(Slurp(state));
  // The state is taken after the last frame asked for, so it reports the same number as --frames.
  EXPECT_EQ(s["frame"], 10);
  EXPECT_EQ(s["won"], true);
  EXPECT_TRUE(s["attachCount"].is_number_integer());
  EXPECT_TRUE(s["detachCount"].is_number_integer());
  EXPECT_EQ(s["first"], "A");
  EXPECT_TRUE(s["current"].is_string());
  ASSERT_TRUE(s["ropeEnd"].is_array());
  EXPECT_EQ(s["ropeEnd"].size(), 2u);
  ASSERT_EQ(s["circles"].size(), 2u);
  for (const Json& c : s["circles"]) {
    EXPECT_TRUE(c["name"].is_string());
    EXPECT_TRUE(c["used"].is_boolean());
    EXPECT_TRUE(c["clockwise"].is_boolean());
    // Only the presence of the two links is checked, because a link may be null: a peg the rope
    // has not reached has neither.
    EXPECT_TRUE(c.contains("previous"));
    EXPECT_TRUE(c.contains("next"));
  }
  ASSERT_TRUE(s["log"].is_array());
  bool searchSaidTrue = false;
  for (const Json& l : s["log"]) {
    EXPECT_TRUE(l["level"] == "debug" || l["level"] == "warning" || l["level"] == "error") << l;
    EXPECT_TRUE(l["text"].is_string());
    // The search writes "True" to the debug log when it wins. The flag is gathered over the whole
    // log, since other lines may stand before or after that one.
    searchSaidTrue = searchSaidTrue || (l["level"] == "debug" && l["text"] == "True");
  }
  EXPECT_TRUE(searchSaidTrue);
}

TEST(Runner, UntouchedBoardReportsNullLinks) {
  std::string state = Temp("idle_state.json");
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --frames 3 --state-out " + Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json s = Json::parse(Slurp(state));
  EXPECT_EQ(s["won"], false);
  // With no input the rope stays on the first peg, so the current peg is A although nothing was
  // attached.
  EXPECT_EQ(s["current"], "A");
  EXPECT_TRUE(s["circles"][1]["previous"].is_null());
  EXPECT_TRUE(s["circles"][1]["next"].is_null());
}

TEST(Runner, BadLevelFileExitsWithItsMessage) {
  std::string level = Temp("level_bad.json");
  Write(level, R"({"name": "x", "circles": [{"name": "A", "x": 0, "y": 0, "radius": 0, "first": true}]})");
  RunResult r = Kaveli("--headless --level-file " + Quote(level));
  // Status 1 means the options were understood but what they point to was refused, here a radius
  // of 0 below the smallest allowed 0.001. Mistakes in the options themselves give status 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kaveli: kaveli_runner_level_bad.json: circles[0].radius: must be a number from 0.001 to 1000\n");
}

TEST(Runner, ALevelCodePlaysItsBoardAndABadOneExitsWithItsMessage) {
  EditorBoard b;
  b.AddPeg({0, 2});
  b.AddPeg({1.5f, -1});
  b.AddPeg({-1.5f, -1});
  std::string code = EncodeShareCode(b.Level());
  std::string state = Temp("code_state.json");
  std::remove(state.c_str());
  RunResult r = Kaveli("--headless --level-code " + code + " --input " +
                       Quote(std::string(KAVELI_SOURCE_DIR) + "/docs/examples/search_and_win.json") +
                       " --frames 200 --state-out " + Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json s = Json::parse(Slurp(state));
  EXPECT_TRUE(s["won"].get<bool>());
  ASSERT_EQ(s["circles"].size(), 3u);
  // The board was built without naming its pegs. The third one added comes back as C, so names and
  // order both survive the trip through the code.
  EXPECT_EQ(s["circles"][2]["name"], "C");

  struct Bad {
    std::string code;
    const char* message;
  } bad[] = {
      {code.substr(0, code.size() - 5), "kaveli: level code: this level code is cut short"},
      {"not-a-code", "kaveli: level code: this is not a level code\n"},
  };
  for (const Bad& c : bad) {
    r = Kaveli("--headless --level-code " + Quote(c.code));
    EXPECT_EQ(r.status, 1) << c.code;
    // Only the start of the output is compared, so more text may follow the message. The first
    // case relies on this, as its expected text stops before the end of the line.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
  // Both options choose the board, so giving them together is a command line error with status 2,
  // even though each is valid alone.
  r = Kaveli("--headless --level 1 --level-code " + code);
  EXPECT_EQ(r.status, 2);
}

TEST(Runner, TheDailyLevelOfADateIsWonByTheSearchAndABadDateIsRefused) {
  std::string state = Temp("daily_state.json");
  std::remove(state.c_str());
  RunResult r = Kaveli("--headless --daily 2027-06-15 --input " +
                       Quote(std::string(KAVELI_SOURCE_DIR) + "/docs/examples/search_and_win.json") +
                       " --frames 200 --state-out " + Quote(state));
  ASSERT_EQ(r.status, 0) << r.err;
  Json s = Json::parse(Slurp(state));
  EXPECT_TRUE(s["won"].get<bool>());
  EXPECT_GE(s["circles"].size(), 4u);
  // The date has the right form but June ends on the 30th, so the calendar must be checked and not
  // just the digits.
  r = Kaveli("--headless --daily 2027-06-31");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--daily: bad value '2027-06-31'"), std::string::npos) << r.err;
  r = Kaveli("--headless --daily 2027-06-15 --level 2");
  EXPECT_EQ(r.status, 2);
}

TEST(Runner, BadInputScriptExitsWithItsMessage) {
  std::string script = Temp("script_bad.json");
  // "tap" is an event of its own in other scripts, but not a value of "touch", which takes the
  // phases of one finger.
  Write(script, R"({"events": [{"frame": 1, "touch": "tap", "world": [0, 0]}]})");
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --input " + Quote(script));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kaveli: kaveli_runner_script_bad.json: events[0].touch: must be \"down\", \"move\" or \"up\"\n");
}

TEST(Runner, PressesTapNamedWidgetsAndTheStateListsTheInterface) {
  std::string script = Temp("press.json");
  std::string state = Temp("press_state.json");
  std::string data = Temp("press_data");
  // Level 1 won with key S, the tap moves on to level 2, then home opens the menu.
  Write(script, R"({"events": [{"frame": 20, "key": "S", "action": "down"}, {"frame": 21, "key": "S", "action": "up"},
    {"frame": 400, "tap": [0, -3]}, {"frame": 700, "press": "Home"}]})");
  // The command is built by hand so that the run uses this test's own data folder; Kaveli would
  // put in a --data-dir of its own.
  std::string cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " + Quote(script) +
                    " --frames 720 --state-out " + Quote(state);
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Json doc = Json::parse(Slurp(state));
  EXPECT_EQ(doc["level"], 2);
  EXPECT_EQ(doc["menuOpen"], true);
  EXPECT_EQ(doc["selectedLevel"], 2);
  EXPECT_EQ(doc["levelLoading"], false);
  EXPECT_EQ(doc["paused"], false);
  EXPECT_EQ(doc["openPanels"], Json::array());
  std::map<std::string, Json> byName;
  // Indexing by name keeps one widget for each name: if two share it, the later one in the list
  // replaces the earlier.
  for (auto& w : doc["ui"]) byName[w["name"]] = w;
  for (const char* n : {"Home", "Restart", "Hint", "LeftArrow", "RightArrow", "Mute", "Leaderboard", "NoAds"})
    EXPECT_TRUE(byName.count(n)) << n;
  EXPECT_EQ(byName["LevelText"]["text"], "2 / " + std::to_string(ShippedLevelCount()));
  EXPECT_EQ(byName["Home"]["text"], nullptr);
  EXPECT_EQ(byName["Mute"]["touchable"], true) << "the open menu's buttons take touches";
  auto rect = byName["Restart"]["rect"];
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_LT(rect[1].get<double>(), 200) << "y counts up from the bottom: restart sits low";

  // A press is resolved when its frame comes, so a name that no active widget has stops the run
  // there. The message gives the frame, not the script's file name.
  Write(script, R"({"events": [{"frame": 3, "press": "Nope"}]})");
  RunResult r = Kaveli("--headless --input " + Quote(script));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kaveli: frame 3: press \"Nope\": no active widget has that name\n");
}

TEST(Runner, BadCommandLineExitsWithStatusTwo) {
  RunResult r = Kaveli("--headless --frames many");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--frames: bad value 'many'"), std::string::npos) << r.err;
}

TEST(Runner, DemoScreenshotNeedsNoDisplay) {
  std::string png = Temp("demo.png");
  std::remove(png.c_str());
  RunResult r = Kaveli("--headless --demo --frames 2 --screenshot " + Quote(png));
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Color c;
  // Pixel (270, 480) is the middle of the picture, so a successful read shows that the file is a
  // PNG of at least that size.
  ASSERT_TRUE(engine::ReadPNGPixel(png, 270, 480, c));
  // Columns run from 0 to 539, so reading column 540 must fail; that pins the default width from
  // above.
  EXPECT_FALSE(engine::ReadPNGPixel(png, 540, 0, c));  // 540 x 960 by default
}

}  // namespace

// The whole game from scene 0 on its own data folder: key S wins, a tap moves on.
TEST(Runner, WholeGameRunSolvesTwoLevelsAndTheNextRunResumes) {
  std::string data = Temp("game_data");
  std::string script = Temp("game_script.json");
  std::string state = Temp("game_state.json");
  // Key S wins level 1 at frame 10 and the tap at 40 moves on. The second pair does the same for
  // level 2, which leaves the run on level 3 with two levels completed.
  Write(script, R"({"events": [
      {"frame": 10, "key": "S", "action": "down"}, {"frame": 11, "key": "S", "action": "up"},
      {"frame": 40, "tap": [0, 0]},
      {"frame": 120, "key": "S", "action": "down"}, {"frame": 121, "key": "S", "action": "up"},
      {"frame": 150, "tap": [0, 0]}]})");
  std::string cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " + Quote(script) +
                    " --state-out " + Quote(state) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Json s = Json::parse(Slurp(state));
  EXPECT_EQ(s["level"], 3);
  EXPECT_EQ(s["keys"]["LastPlayedLevel"], 3);
  EXPECT_EQ(s["keys"]["Levels_Completed"], 2);
  EXPECT_EQ(s["scenes"], Json::parse("[0, 1, 5]"));
  EXPECT_EQ(s["flags"]["IsFirstOpening"], false);
  EXPECT_TRUE(s.contains("circles") && s.contains("log"));

  // The second run gets the same data folder but no script and only five frames, so it can be on
  // level 3 only by reading what the first run saved.
  cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --frames 5 --state-out " +
        Quote(state) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Json again = Json::parse(Slurp(state));
  EXPECT_EQ(again["level"], 3);
  EXPECT_EQ(again["flags"]["IsFirstOpening"], false);
}

// A data folder the player may read but not write: the game plays on an
// in-memory store, says once that progress will not be saved, and leaves the
// folder as it was. Root writes everywhere, so a root run plays as "nobody".
TEST(Runner, ReadOnlyDataFolderPlaysAndWarns) {
  namespace fs = std::filesystem;
  std::string data = Temp("readonly_data");
  std::string out = Temp("readonly_out");
  std::string script = Temp("readonly_script.json");
  fs::remove_all(data);
  fs::remove_all(out);
  fs::create_directories(out);
  Write(script, R"({"events": [{"frame": 10, "key": "S", "action": "down"}, {"frame": 11, "key": "S", "action": "up"}]})");
  std::string seed = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --frames 2 >/dev/null 2>&1";
  // This short run creates the database while the folder can still be written. The read-only run
  // then meets an existing store, and there is a file whose bytes can be compared afterwards.
  ASSERT_EQ(std::system(seed.c_str()), 0);
  ASSERT_TRUE(fs::exists(data + "/kaveli.db"));
  const bool root = geteuid() == 0;
  if (root) {
    // Permission bits do not hold root back, so the contents are handed to the user the child will
    // become. The iterator visits what is in the folder but not the folder itself, hence the
    // separate chown after it.
    for (const auto& e : fs::recursive_directory_iterator(data)) ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
  }
  // The state and the error output go to a second folder that any user may write, because the data
  // folder refuses new files. chmod is not narrowed by the umask, as a mode given at creation
  // would be.
  ASSERT_EQ(chmod(out.c_str(), 0777), 0);
  ASSERT_EQ(chmod(data.c_str(), 0555), 0);
  const std::string dbBefore = Slurp(data + "/kaveli.db");
  const std::string state = out + "/state.json", err = out + "/stderr.txt";

  // The change of user must touch only the game. A forked child can give up root for good while
  // the test process keeps the rights it needs to clean up.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // After dup2 the error output survives execl and lands in the file. _exit leaves without
    // running the exit handlers or flushing the buffers that fork copied from the test process.
    // The codes 100, 101 and 102 tell which step failed when the raw status is printed.
    if (fd < 0 || dup2(fd, 2) < 0) _exit(101);
    // The group has to change first: once the user is no longer root, setgid to another group
    // would be refused.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // The program path is given twice, as the file to run and as its argv[0]. The list must end in
    // a null of pointer type, since a variadic call does not convert a bare one. execl returns
    // only if it failed, so the line after it is the error path.
    execl(KAVELI_BINARY, KAVELI_BINARY, "--headless", "--data-dir", data.c_str(), "--input", script.c_str(),
          "--state-out", state.c_str(), static_cast<char*>(nullptr));
    _exit(102);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(pid, &raw, 0), pid);
  // Write permission comes back before any check on the result can leave the test, so the folder
  // can be removed at the start of a later run.
  chmod(data.c_str(), 0755);
  std::string stderrText = Slurp(err);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << "\n" << stderrText;
  // The second search begins one character past the first hit, so it finds something only if the
  // warning was printed again.
  size_t first = stderrText.find("this run plays on, but progress will not be saved");
  EXPECT_NE(first, std::string::npos) << stderrText;
  EXPECT_EQ(stderrText.find("this run plays on", first + 1), std::string::npos) << "warned once";
  Json s = Json::parse(Slurp(state));
  EXPECT_EQ(s["won"], true);
  // Progress still counts within the run, from the in-memory store, while the database file stays
  // byte for byte the same.
  EXPECT_EQ(s["keys"]["Levels_Completed"], 1);
  // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
  // message, where EXPECT_EQ would print them.
  EXPECT_TRUE(Slurp(data + "/kaveli.db") == dbBefore);
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// Trying one level (or the demo) headless or in a window must leave the
// player's profile alone: no save, no log file in the default data folder.
TEST(Runner, ALevelByItselfWritesNothingIntoTheProfile) {
  namespace fs = std::filesystem;
  std::string home = Temp("profile_home");
  fs::remove_all(home);
  fs::create_directories(home);
  std::string state = Temp("profile_state.json");
  // Both variables that can lead to the default data folder point into an empty one, so a stray
  // file shows up as an entry there. Kaveli cannot be used for this, as it always passes
  // --data-dir.
  std::string env = "env HOME=" + Quote(home) + " XDG_DATA_HOME=" + Quote(home + "/xdg") + " ";
  for (const std::string& args : {"--headless --level 1 --frames 3 --state-out " + Quote(state),
                                  "--headless --level-file " + LevelOne() + " --frames 3",
                                  std::string("--headless --demo --frames 1")}) {
    std::string cmd = env + KAVELI_BINARY + " " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << args;
  }
  // The text after << is evaluated only when the check fails. That matters here: on an empty
  // folder the iterator is already at its end and must not be dereferenced.
  EXPECT_TRUE(fs::is_empty(home)) << fs::begin(fs::recursive_directory_iterator(home))->path();
}

// The search's chain of each try, and the "Could not win" of every blocked
// closing try, go to the log only with --log-search; without it one such line
// says it happened. A 3 x 3 grid of pegs blocks dozens of closing tries.
TEST(Runner, TheSearchChainIsLoggedOnlyWithItsSwitch) {
  std::string level = Temp("grid_level.json");
  std::string circles;
  // i / 3 picks the column and i % 3 the row, 1.6 apart from -2 upwards: peg P5 sits at x -0.4 and
  // y 1.2. Only P0 is the first peg, and its fragment brings the closing brace with it.
  for (int i = 0; i < 9; ++i)
    circles += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "x": )" +
               std::to_string(-2 + 1.6 * (i / 3)) + R"(, "y": )" + std::to_string(-2 + 1.6 * (i % 3)) +
               R"(, "radius": 0.4)" + (i == 0 ? R"(, "first": true})" : "}");
  Write(level, R"({"name": "Grid", "circles": [)" + circles + "]}");
  std::string script = Temp("search_script.json");
  Write(script, R"({"events": [{"frame": 30, "key": "S", "action": "down"}, {"frame": 31, "key": "S", "action": "up"}]})");
  for (bool on : {false, true}) {
    std::string state = Temp(on ? "search_on.json" : "search_off.json");
    RunResult r = Kaveli("--headless --level-file " + Quote(level) + " --input " + Quote(script) + " --frames 40 --state-out " +
                         Quote(state) + (on ? " --log-search" : ""));
    ASSERT_EQ(r.status, 0) << r.err;
    Json s = Json::parse(Slurp(state));
    EXPECT_EQ(s["won"], true);
    int names = 0, trues = 0, blocked = 0;
    for (const auto& l : s["log"]) {
      // Every peg name in this grid starts with P, so counting log lines with that prefix counts
      // the lines of the chain.
      names += l["text"].get<std::string>().rfind("P", 0) == 0;
      trues += l["text"] == "True";
      blocked += l["text"] == "Could not win";
    }
    EXPECT_EQ(trues, 1) << on;
    // The switch logs the chain key S plays; the solver's tries never touch the board.
    EXPECT_EQ(names > 0, on) << on;
    EXPECT_EQ(blocked, 0) << on;
  }
}

// A level by number: past the last shipped level the message says how many
// ship; after a win a tap moves on to the next level, or plays the last again.
TEST(Runner, LevelByNumberSaysWhatShipsAndMovesOnAfterAWin) {
  // Counts by opening files until a number is missing, so the expected message follows the levels
  // that are really there.
  int shipped = 0;
  while (std::ifstream(LevelFilePath(shipped + 1))) ++shipped;
  ASSERT_GE(shipped, 2);
  RunResult r = Kaveli("--headless --level " + std::to_string(shipped + 1));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kaveli: level " + std::to_string(shipped + 1) + " does not ship with the game: there are " +
                       std::to_string(shipped) + " levels, from 1 to " + std::to_string(shipped) + "\n");

  std::string script = Temp("move_on_script.json");
  Write(script, R"({"events": [{"frame": 30, "key": "S", "action": "down"}, {"frame": 31, "key": "S", "action": "up"},
                               {"frame": 150, "tap": [2.2, -4.6]}]})");
  // The two ends cover both rules: level 1 has a next level to move on to, while the last one must
  // come round to itself.
  for (int level : {1, shipped}) {
    std::string state = Temp("move_on_state.json");
    RunResult run = Kaveli("--headless --level " + std::to_string(level) + " --input " + Quote(script) +
                           " --state-out " + Quote(state));
    ASSERT_EQ(run.status, 0) << run.err;
    Json s = Json::parse(Slurp(state));
    int next = level < shipped ? level + 1 : level;
    std::ifstream nextFile(LevelFilePath(next));
    Json nextLevel = Json::parse(nextFile);
    // The board was won before the tap, so a board that is not won shows that a fresh one was
    // loaded, also when the last level plays again.
    EXPECT_EQ(s["won"], false) << level;
    // The state is matched against the level file by its number of pegs and the name of its first
    // peg. "first" may be absent from a peg, so it is read with false as the default.
    ASSERT_EQ(s["circles"].size(), nextLevel["circles"].size()) << level;
    for (const auto& c : nextLevel["circles"])
      if (c.value("first", false)) {
        EXPECT_EQ(s["first"], c["name"]) << level;
      }
  }
}

// A run started on the main menu: the level panel, a swipe to the second page
// and a press of a level button by name end in that level. The state lists each
// level button with its number and its won mark.
TEST(Runner, MainMenuRunSwipesToAPageAndPicksALevelByName) {
  if (ShippedLevelCount() < 14) GTEST_SKIP() << "needs a second page of levels";
  std::string data = Temp("menu_data");
  std::string script = Temp("menu_script.json");
  std::string state = Temp("menu_state.json");
  // The runs share one data folder, so the win of the first shows in the menu of the later ones,
  // and one script path that is rewritten between calls. The check is an EXPECT because ASSERT
  // returns nothing and cannot be used in a function that returns a value.
  auto run = [&](const std::string& args) {
    std::string cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " +
                      Quote(script) + " " + args + " --state-out " + Quote(state) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << args;
    return Json::parse(Slurp(state));
  };
  // Level 1 won first, so its button carries the mark.
  Write(script, R"({"events": [{"frame": 10, "key": "S", "action": "down"}, {"frame": 11, "key": "S", "action": "up"},
    {"frame": 40, "tap": [0, 0]}]})");
  ASSERT_EQ(run("--frames 100")["keys"]["LastPlayedLevel"], 2);

  std::string swipe = R"({"frame": 20, "press": "LevelMenu"}, {"frame": 60, "touch": "down", "screen": [480, 500]})";
  // Nine moves of 45 pixels, one a frame, take the finger from x 480 to 75, where it lifts at
  // frame 70. The press at frame 20 leaves the panel 40 frames to open before the finger comes
  // down.
  for (int i = 1; i <= 9; ++i)
    swipe += R"(, {"frame": )" + std::to_string(60 + i) + R"(, "touch": "move", "screen": [)" +
             std::to_string(480 - 45 * i) + ", 500]}";
  swipe += R"(, {"frame": 70, "touch": "up", "screen": [75, 500]})";
  Write(script, "{\"events\": [" + swipe + "]}");
  Json settled = run("--scene 'Main Menu' --frames 140");
  EXPECT_EQ(settled["menuState"], "LevelMenu");
  // Pages count from 0, so 1 is the second page. By frame 140 the carousel rests at -480, while
  // the finger itself moved only 405 pixels: it settles on a page instead of staying where it was
  // let go.
  EXPECT_EQ(settled["carousel"]["focusedPage"], 1);
  EXPECT_EQ(settled["carousel"]["x"], -480);
  std::map<std::string, Json> byName;
  for (auto& w : settled["ui"]) byName[w["name"]] = w;
  struct Case {
    const char* name;
    const char* text;
    bool won;
    bool shown;  // on the focused page, faded in
  } cases[] = {{"Level1", "1", true, false}, {"Level2", "2", false, false}, {"Level13", "13", false, true},
               {"Level14", "14", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This has to stop the test, because operator[] on the map would quietly add a null entry for
    // a missing name and the checks below would read that.
    ASSERT_TRUE(byName.count(c.name));
    EXPECT_EQ(byName[c.name]["text"], c.text);
    EXPECT_EQ(byName[c.name]["won"], c.won);
    EXPECT_EQ(byName[c.name]["touchable"], c.shown) << "only the page in view takes touches";
    double alpha = byName[c.name]["alpha"].get<double>();
    if (c.shown) {
      EXPECT_GT(alpha, 0.9);
    } else {
      EXPECT_LT(alpha, 0.5) << "the page that lost the focus is dimmed";
    }
  }
  EXPECT_FALSE(byName["LevelText"]["won"].is_boolean()) << "only level buttons carry a won mark";

  // The same swipe runs again with a press added at frame 150, later than the frame at which the
  // page was seen settled, so the button on the second page is ready to take it.
  Write(script, "{\"events\": [" + swipe + R"(, {"frame": 150, "press": "Level14"}]})");
  Json picked = run("--scene 'Main Menu' --frames 300");
  EXPECT_EQ(picked["level"], 14);
  EXPECT_TRUE(picked["menuState"].is_null()) << "the menu was left";
  EXPECT_EQ(picked["sceneNames"].back(), "Level 14");
  EXPECT_EQ(picked["selectedLevel"], 14);
}

// One run, the state at several frames: a snapshot holds what a run stopped
// at that frame would have written, and the run goes on unchanged.
TEST(Runner, SnapshotsWriteTheStateAtTheirFramesBesideTheStateFile) {
  std::string data = Temp("snap_data");
  std::string script = Temp("snap_script.json");
  std::string dir = Temp("snap_out");
  std::filesystem::create_directories(dir);
  std::string state = dir + "/state.json";
  // Each snapshot is named after the state file with its own label before the extension, so "won"
  // beside state.json becomes state.won.json. The last one falls on the final frame of the run,
  // which still counts as reached.
  Write(script, R"({"events": [
      {"frame": 0, "snapshot": "start"},
      {"frame": 10, "key": "S", "action": "down"}, {"frame": 11, "key": "S", "action": "up"},
      {"frame": 30, "snapshot": "won"},
      {"frame": 40, "tap": [0, 0]},
      {"frame": 120, "snapshot": "next"}]})");
  auto run = [&](const std::string& args) {
    std::string cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " +
                      Quote(script) + " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  ASSERT_EQ(run("--frames 120 --state-out " + Quote(state)), 0);
  Json start = Json::parse(Slurp(dir + "/state.start.json"));
  Json won = Json::parse(Slurp(dir + "/state.won.json"));
  Json next = Json::parse(Slurp(dir + "/state.next.json"));
  Json last = Json::parse(Slurp(state));
  EXPECT_EQ(start["frame"], 0);
  // Frame 0 is the state before the first frame, when no level is loaded yet.
  EXPECT_EQ(start["level"], -1) << "nothing has run yet";
  EXPECT_EQ(won["frame"], 30);
  EXPECT_EQ(won["level"], 1);
  EXPECT_EQ(won["won"], true);
  EXPECT_EQ(next["frame"], 120);
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["keys"], last["keys"]) << "a snapshot at the last frame is the state file's state";

  // The same script on a fresh folder, stopped at the snapshot's frame, writes the same state.
  std::filesystem::remove_all(data);
  // Leaving out the tap and the snapshots changes nothing up to frame 30, as the tap came at 40.
  // The fresh folder does matter: the first run had moved on to level 2, and a resumed game would
  // not start on level 1.
  Write(script, R"({"events": [{"frame": 10, "key": "S", "action": "down"}, {"frame": 11, "key": "S", "action": "up"}]})");
  std::string stopped = dir + "/stopped.json";
  ASSERT_EQ(run("--frames 30 --state-out " + Quote(stopped)), 0);
  Json alone = Json::parse(Slurp(stopped));
  for (const char* key : {"frame", "won", "level", "keys", "circles", "flags", "ui", "hints"})
    EXPECT_EQ(alone[key], won[key]) << key;

  // Snapshots need somewhere to go, and a frame the run reaches.
  Write(script, R"({"events": [{"frame": 30, "snapshot": "won"}, {"frame": 120, "snapshot": "next"}]})");
  std::string err = Temp("snap_err.txt");
  std::string cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " +
                    Quote(script) + " >/dev/null 2>" + Quote(err);
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
  EXPECT_EQ(Slurp(err), "kaveli: kaveli_runner_snap_script.json: snapshots need --state-out (they are written beside it)\n");
  // With 100 frames the snapshot at 30 could be taken, but the one at 120 never would be, so the
  // run is refused and the message names the label and both numbers.
  cmd = std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(data) + " --input " + Quote(script) +
        " --frames 100 --state-out " + Quote(state) + " >/dev/null 2>" + Quote(err);
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
  EXPECT_EQ(Slurp(err),
            "kaveli: kaveli_runner_snap_script.json: snapshot \"next\" at frame 120 comes after the last of the 100 "
            "frames run\n");
}

TEST(Runner, ALevelRunTakesSnapshotsToo) {
  std::string script = Temp("level_snap.json");
  std::string dir = Temp("level_snap_out");
  std::filesystem::create_directories(dir);
  // The events need not be listed in frame order: the snapshot at frame 1 stands after the key
  // presses yet still shows the board before the win.
  Write(script, R"({"events": [{"frame": 2, "key": "S", "action": "down"}, {"frame": 3, "key": "S", "action": "up"},
      {"frame": 1, "snapshot": "before"}, {"frame": 8, "snapshot": "after"}]})");
  RunResult r = Kaveli("--headless --level-file " + LevelOne() + " --input " + Quote(script) + " --state-out " +
                       Quote(dir + "/s.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(Slurp(dir + "/s.before.json"))["won"], false);
  EXPECT_EQ(Json::parse(Slurp(dir + "/s.after.json"))["won"], true);
  EXPECT_EQ(Json::parse(Slurp(dir + "/s.json"))["frame"], 68) << "the default: 8 frames for the last snapshot, 60 more";
}

TEST(Runner, OnlyScenesTheGameCanStartOnAreAcceptedAndTheRefusalListsThem) {
  // Base and Interface are refused as scenes the game cannot start on, Nowhere as a name that does
  // not exist, so the two kinds of mistake must get different messages.
  const struct {
    const char* scene;
    const char* refusal;
  } cases[] = {{"Base", "the game cannot start on the scene 'Base'"},
               {"Interface", "the game cannot start on the scene 'Interface'"},
               {"Nowhere", "no scene is named 'Nowhere'"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    RunResult r = Kaveli(std::string("--headless --scene ") + Quote(c.scene) + " --frames 300");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
    // Cutting the message at its list keeps the scene name quoted in the refusal from passing for
    // a list entry. If the phrase is missing, npos + 1 wraps to 0 and the whole message is
    // searched, where substr would otherwise throw.
    std::string list = r.err.substr(r.err.find("it can start on: ") + 1);
    EXPECT_NE(list.find("'Main Menu'"), std::string::npos) << r.err;
    EXPECT_NE(list.find("'Level 1' ... '"), std::string::npos) << r.err;
    EXPECT_EQ(list.find("'Base'"), std::string::npos) << r.err;
    EXPECT_EQ(list.find("'Interface'"), std::string::npos) << r.err;
  }
}

// A named pipe where the log or the analytics journal goes would block the open
// until some other program read it; the game warns and goes on without the file.
TEST(Runner, NamedPipesInPlaceOfTheLogAndTheJournalNeverBlockTheGame) {
  std::string dir = Temp("fifo_data");
  std::filesystem::create_directories(dir);
  // Both pipes are made before the program starts and nothing ever opens them for reading, which
  // is the case in which a plain open for writing waits.
  for (const char* name : {"kaveli.log", "analytics.jsonl"}) ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0600), 0);
  std::string errFile = Temp("fifo_stderr.txt");
  std::string state = Temp("fifo_state.json");
  // timeout stops a hung game, so a regression fails instead of stalling the suite.
  std::string cmd = "timeout 60 " + std::string(KAVELI_BINARY) + " --headless --data-dir " + Quote(dir) +
                    " --frames 30 --state-out " + Quote(state) + " >/dev/null 2>" + Quote(errFile);
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "124 is a hang";
  std::string err = Slurp(errFile);
  EXPECT_NE(err.find("Log file " + dir + "/kaveli.log cannot be used (it is a named pipe, not a file)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Analytics: " + dir + "/analytics.jsonl cannot be written (it is a named pipe, not a file)"),
            std::string::npos)
      << err;
  EXPECT_EQ(Json::parse(Slurp(state))["level"], 1);
  // The word struct is needed because a function named stat exists too and would hide the type.
  struct stat st {};
  ASSERT_EQ(stat((dir + "/kaveli.log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is left as it was";
}
