// `kaveli --settings`: what a player or a script reads of the stored settings.
#include <gtest/gtest.h>

#include "TempPath.h"
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "flow/GamePrefs.h"
#include "flow/Settings.h"
#include "TestFiles.h"

namespace {

struct Out {
  // Starts at -1, which matches none of the exit codes 0, 1 and 2 that the tests look for.
  int status = -1;
  std::string text;
};

// Runs the program through the shell with stdout and stderr in one file, so settings and messages
// are read as one text. args goes in unquoted so that it can hold several options, which means a
// caller must Quote any path itself. std::system returns a wait status and not the exit code, so
// it is unpacked first; a shell that did not exit normally gives -1.
Out Kaveli(const std::string& args) {
  std::string file = UniqueTempPath("settings_out.txt");
  int raw = std::system((std::string(KAVELI_BINARY) + " " + args + " >" + Quote(file) + " 2>&1").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(file)};
}

TEST(SettingsCommand, PrintsTheDefaultsForANewFolderWithoutMakingASave) {
  std::string dir = UniqueTempPath("settings_cmd_new");
  // Removed and not made again, so the command is given a folder that does not exist.
  std::filesystem::remove_all(dir);
  Out o = Kaveli("--settings --data-dir " + Quote(dir));
  EXPECT_EQ(o.status, 0) << o.text;
  EXPECT_EQ(o.text, "effectsVolume 1.00\nmusicVolume 1.00\nfullscreen off\nreducedMotion off\ncolourSafe off\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + GamePrefs::kFileName));
}

TEST(SettingsCommand, PrintsWhatTheGameStored) {
  std::string dir = UniqueTempPath("settings_cmd_stored");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The save is made in this process through the game's own storage. Open comes before
  // Settings::Set, which needs somewhere to store, and Close comes before the command runs, so the
  // child reads a finished save.
  ASSERT_TRUE(GamePrefs::Open(dir));
  SettingsValues v;
  v.musicVolume = 0.3f;
  v.fullscreen = true;
  v.colourSafe = true;
  Settings::Set(v);
  GamePrefs::Close();
  Out o = Kaveli("--settings --data-dir " + Quote(dir));
  EXPECT_EQ(o.status, 0) << o.text;
  // The two values left alone, effectsVolume and reducedMotion, still print their defaults, and
  // 0.3f prints with two decimals.
  EXPECT_EQ(o.text, "effectsVolume 1.00\nmusicVolume 0.30\nfullscreen on\nreducedMotion off\ncolourSafe on\n");
}

// Printing looks and changes nothing: a damaged save is reported (with the
// settings of its backup, else the defaults) and every file stays as it was.
TEST(SettingsCommand, ADamagedSaveIsReportedAndLeftAsItWas) {
  namespace fs = std::filesystem;
  // The stored volume is 0.30 and the default 1.00, so the printed line alone tells whether the
  // values came from the backup or the defaults.
  const struct {
    const char* name;
    bool goodBackup;
    const char* shown;
    const char* says;
  } cases[] = {
      {"with a backup", true, "musicVolume 0.30\n", "these are the settings of its backup"},
      {"without a backup", false, "musicVolume 1.00\n", "these are the defaults"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = UniqueTempPath("settings_cmd_damaged");
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(GamePrefs::Open(dir));
    SettingsValues v;
    v.musicVolume = 0.3f;
    Settings::Set(v);  // flushed, and the first flush backs up
    GamePrefs::Close();
    const std::string db = dir + "/" + GamePrefs::kFileName;
    ASSERT_TRUE(fs::exists(db + ".backup"));
    if (!c.goodBackup) fs::remove(db + ".backup");
    { std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(8192, '\x13'); }
    // Taken after the damage and before the run, as path to whole content. Comparing the two maps
    // catches a file that was added, removed or rewritten, and the map's sorting makes the order
    // of the directory listing irrelevant.
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir)) before[e.path().string()] = Slurp(e.path().string());

    Out o = Kaveli("--settings --data-dir " + Quote(dir));
    // The exit status is 1 even though settings are printed, so a script can tell these values
    // from those of a readable save.
    EXPECT_EQ(o.status, 1) << o.text;
    EXPECT_NE(o.text.find(db + ": the save is damaged or cannot be read"), std::string::npos) << o.text;
    EXPECT_NE(o.text.find(c.says), std::string::npos) << o.text;
    EXPECT_NE(o.text.find(c.shown), std::string::npos) << o.text;
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir)) after[e.path().string()] = Slurp(e.path().string());
    EXPECT_TRUE(after == before) << "nothing on disk changes";
  }
}

TEST(SettingsCommand, GoesWithNothingButADataFolder) {
  // Wrong usage gives 2, apart from the 1 of a damaged save.
  for (const char* other : {"--headless", "--level 1", "--demo"}) {
    Out o = Kaveli(std::string("--settings ") + other);
    EXPECT_EQ(o.status, 2) << other;
    EXPECT_NE(o.text.find("--settings takes only --data-dir"), std::string::npos) << o.text;
  }
}

}  // namespace
