// Progress survives the game process being killed right after a win's flush.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "FlowFixture.h"
#include "engine/KeyValueStore.h"
#include "flow/GamePrefs.h"

using namespace flowtest;

namespace {
// In a child process: play level 1, win, tap, and die by SIGKILL the moment
// the flush of the raised LastPlayedLevel has returned.
[[noreturn]] void PlayAndDie(const std::string& dir) {
  GameSession s(Options(dir, Levels(3)));
  GamePrefs::Flushed().Add([] {
    if (GamePrefs::GetInt(Prefs::LastPlayedLevel) >= 2) {
      // Unflushed from here on: a value the dying process never saved.
      GamePrefs::SetInt(Prefs::TotalAdsShown, 77);
      kill(getpid(), SIGKILL);
    }
  });
  if (!ReachPlay(s) || !WinWithKey(s)) _exit(3);
  TapBoard(s);
  s.RunSeconds(2);
  _exit(4);  // never killed: the flush did not come
}
}  // namespace

TEST(CrashSafety, KillingTheGameRightAfterTheWinsFlushKeepsTheProgress) {
  std::string dir = FreshDataDir("killed");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) PlayAndDie(dir);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  GameSession again(Options(dir, Levels(3)));
  ASSERT_TRUE(again.Ok()) << again.Error();
  ASSERT_TRUE(ReachPlay(again));
  GameState st = again.State();
  EXPECT_EQ(st.level, 2);
  EXPECT_FALSE(st.Flag("IsFirstOpening"));
  EXPECT_EQ(st.Key("LastPlayedLevel"), 2);
  EXPECT_EQ(st.Key("Levels_Completed"), 1);
  EXPECT_EQ(st.Key("Total_Ads_Shown"), 0) << "what was never flushed is gone";
}

// Each won level is stored whole in one flush, and the backup refreshed from
// it with the one before kept: a restore goes back at most one win, never to
// half of one, and a player who leaves before the tap loses nothing.
TEST(CrashSafety, EachWinIsStoredWholeAndBackedUpAtOnce) {
  std::string dir = FreshDataDir("win_backup");
  const std::string db = dir + "/" + GamePrefs::kFileName;
  auto read = [](const std::string& file, const char* key) {
    engine::KeyValueStore copy;
    EXPECT_TRUE(copy.OpenCopy(file));
    EXPECT_EQ(copy.CopiedFrom(), file);
    return copy.GetInt(key, -1);
  };
  {
    GameSession s(Options(dir, Levels(4)));
    ASSERT_TRUE(ReachPlay(s));
    for (int won = 1; won <= 3; ++won) {
      SCOPED_TRACE(won);
      ASSERT_TRUE(WinWithKey(s));
      // Before the tap: the file and its fresh backup hold the whole win.
      for (const std::string& file : {db, db + ".backup"}) {
        EXPECT_EQ(read(file, "Levels_Completed"), won) << file;
        EXPECT_EQ(read(file, "LastPlayedLevel"), won + 1) << file;
      }
      if (won > 1) {
        EXPECT_EQ(read(db + ".backup.previous", "Levels_Completed"), won - 1);
        EXPECT_EQ(read(db + ".backup.previous", "LastPlayedLevel"), won);
      }
      if (won < 3) {
        TapBoard(s);
        ASSERT_TRUE(ReachLevel(s, won + 1));
      }
    }
  }  // left on the third win's screen, before the tap
  GameSession again(Options(dir, Levels(4)));
  ASSERT_TRUE(ReachPlay(again));
  EXPECT_EQ(again.State().level, 4);
  EXPECT_EQ(again.State().Key("Levels_Completed"), 3);
}
