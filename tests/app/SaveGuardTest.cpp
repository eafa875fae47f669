// The real program against a data folder it shares or cannot grow: a second
// copy of the game never writes over the first, and a file-size limit is a
// warning, not the end of the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempPath.h"
#include "TestFiles.h"
#include "engine/KeyValueStore.h"
#include "flow/GamePrefs.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// An input script: the developer win key, then a tap on to the next level, n times.
std::string Wins(int n, int period) {
  std::string events;
  for (int k = 0; k < n; ++k) {
    int at = 10 + k * period;
    events += std::string(k ? ", " : "") + R"({"frame": )" + std::to_string(at) + R"(, "key": "S", "action": "down"}, )" +
              R"({"frame": )" + std::to_string(at + 1) + R"(, "key": "S", "action": "up"}, )" + R"({"frame": )" +
              std::to_string(at + 40) + R"(, "tap": [0, 0]})";
  }
  return "{\"events\": [" + events + "]}";
}

struct GameRun {
  pid_t pid = -1;
  std::string err, state;
};

// Starts kaveli headless on dir with the script, stderr and state file of its own.
GameRun Start(const std::string& dir, const std::string& script, int frames, const std::string& name,
          rlim_t fileLimit = RLIM_INFINITY) {
  GameRun r;
  r.err = UniqueTempPath(name + "_stderr.txt");
  r.state = UniqueTempPath(name + "_state.json");
  fs::remove(r.state);
  r.pid = fork();
  if (r.pid == 0) {
    int fd = open(r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(101);
    if (fileLimit != RLIM_INFINITY) {
      rlimit limit{fileLimit, fileLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(102);
    }
    std::string f = std::to_string(frames);
    // Under a file-size limit the state file could not be written whole either.
    if (fileLimit != RLIM_INFINITY)
      execl(KAVELI_BINARY, KAVELI_BINARY, "--headless", "--data-dir", dir.c_str(), "--input", script.c_str(),
            "--frames", f.c_str(), static_cast<char*>(nullptr));
    else
      execl(KAVELI_BINARY, KAVELI_BINARY, "--headless", "--data-dir", dir.c_str(), "--input", script.c_str(),
            "--frames", f.c_str(), "--state-out", r.state.c_str(), static_cast<char*>(nullptr));
    _exit(103);
  }
  return r;
}

// The exit status, or 128 + the signal that ended it.
int Wait(const GameRun& r) {
  int raw = 0;
  if (waitpid(r.pid, &raw, 0) != r.pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

// True once another process holds the save's writer lock.
bool LockTaken(const std::string& lockFile) {
  int fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!taken) flock(fd, LOCK_UN);
  close(fd);
  return taken;
}

// A key as it is on disk now, read without writing.
int OnDisk(const std::string& dir, const char* key) {
  engine::KeyValueStore s;
  EXPECT_TRUE(s.OpenCopy(dir + "/" + GamePrefs::kFileName));
  EXPECT_EQ(s.CopiedFrom(), dir + "/" + GamePrefs::kFileName);
  return s.GetInt(key, -1);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
}  // namespace

// Two games on one data folder, run together over 20 wins each: the folder ends
// with the progress of the one that saved, and the other says it is not saving.
TEST(SaveGuard, TwoGamesOnOneFolderKeepTheProgressOfTheOneThatSaves) {
  const std::string dir = UniqueTempPath("two_games");
  fs::remove_all(dir);
  const std::string script = UniqueTempPath("two_games_wins.json");
  std::ofstream(script) << Wins(20, 100);
  const int playFrames = 10 + 20 * 100;

  // The first holds on well after its wins, so the second plays wholly beside it.
  GameRun first = Start(dir, script, 3 * playFrames, "two_games_first");
  ASSERT_GT(first.pid, 0);
  bool held = false;
  for (int i = 0; i < 2000 && !held; ++i) {
    held = LockTaken(dir + "/" + std::string(GamePrefs::kFileName) + ".lock");
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(held) << "the first game never took its save";
  GameRun second = Start(dir, script, playFrames, "two_games_second");
  ASSERT_GT(second.pid, 0);
  EXPECT_EQ(Wait(second), 0) << Slurp(second.err);
  const bool firstStillRunning = waitpid(first.pid, nullptr, WNOHANG) == 0;
  EXPECT_EQ(Wait(first), 0) << Slurp(first.err);
  EXPECT_TRUE(firstStillRunning) << "the second ran wholly beside the first";

  const std::string secondErr = Slurp(second.err);
  EXPECT_EQ(Count(secondErr, "is in use by another copy of the game: this run plays on a copy, but progress will not "
                             "be saved"),
            1u)
      << secondErr;
  EXPECT_EQ(Count(Slurp(first.err), "progress will not be saved"), 0u) << Slurp(first.err);

  Json firstState = Json::parse(Slurp(first.state));
  Json secondState = Json::parse(Slurp(second.state));
  EXPECT_EQ(firstState["keys"]["Levels_Completed"], 20);
  EXPECT_EQ(firstState["keys"]["LastPlayedLevel"], 21);
  // The second played on from a copy, in memory: its own wins count there only.
  EXPECT_GE(secondState["keys"]["Levels_Completed"].get<int>(), 20);

  EXPECT_EQ(OnDisk(dir, "Levels_Completed"), 20);
  EXPECT_EQ(OnDisk(dir, "LastPlayedLevel"), 21);
  EXPECT_EQ(OnDisk(dir, "Circles_Connected"), firstState["keys"]["Circles_Connected"].get<int>());

  // Once the first has gone, the next game is the writer again and resumes its progress.
  const std::string none = UniqueTempPath("two_games_none.json");
  std::ofstream(none) << R"({"events": []})";
  GameRun after = Start(dir, none, 5, "two_games_after");
  EXPECT_EQ(Wait(after), 0);
  EXPECT_EQ(Count(Slurp(after.err), "progress will not be saved"), 0u) << Slurp(after.err);
  EXPECT_EQ(Json::parse(Slurp(after.state))["level"], 21);
}

// Past a file-size limit (ulimit -f) the system would end the game with
// SIGXFSZ at the first write that grows a file; the write fails instead, is
// reported, and what was saved before stays.
TEST(SaveGuard, AFileSizeLimitIsReportedAndLosesNothing) {
  const std::string dir = UniqueTempPath("file_limit");
  fs::remove_all(dir);
  const std::string script = UniqueTempPath("file_limit_wins.json");
  std::ofstream(script) << Wins(2, 100);
  GameRun seed = Start(dir, script, 220, "file_limit_seed");
  ASSERT_EQ(Wait(seed), 0) << Slurp(seed.err);
  int savedLevel = OnDisk(dir, "LastPlayedLevel");
  ASSERT_EQ(savedLevel, 3);

  // Nothing may grow past 4 KB: the journal, the log, the analytics lines.
  GameRun limited = Start(dir, script, 220, "file_limit_run", 4096);
  int status = Wait(limited);
  std::string err = Slurp(limited.err);
  EXPECT_EQ(status, 0) << "153 is SIGXFSZ\n" << err;
  EXPECT_TRUE(err.find("progress will not be saved") != std::string::npos ||
              err.find("flush failed") != std::string::npos)
      << err;
  EXPECT_GE(OnDisk(dir, "LastPlayedLevel"), savedLevel);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}
