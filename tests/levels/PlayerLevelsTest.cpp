// The player's own levels in the data folder: saved whole, listed, opened,
// deleted, and never written outside levels/ or over the shipped levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempPath.h"
#include "TestFiles.h"
#include "levels/EditorBoard.h"
#include "levels/LevelFile.h"
#include "levels/PlayerLevels.h"

namespace fs = std::filesystem;

namespace {

// Builds a level through the editor, so it gets a first peg and a cleaned name as a drawn one
// would. Pegs stand in a row 1.5 apart, at x = -1, 0.5, 2 and so on, all on the quarter grid.
// Tests use the peg count to tell two saves with the same title apart.
LevelData Board(const std::string& name, int pegs = 2) {
  EditorBoard b;
  b.SetName(name);
  for (int i = 0; i < pegs; ++i) b.AddPeg({static_cast<float>(i) * 1.5f - 1, 1});
  return b.Level().ToLevelData();
}

// Clears what an earlier run may have left under the same path. The levels subfolder is not made
// here, so a first save must work without it.
std::string FreshDir(const std::string& name) {
  std::string dir = UniqueTempPath(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(PlayerLevels, SavedLevelsAreListedOpenedReplacedAndDeleted) {
  std::string data = FreshDir("player-levels");
  PlayerLevels store(data, "");
  std::string id, error;
  // An empty id asks for a new level; Save writes the id it chose back into the variable.
  ASSERT_TRUE(store.Save(Board("Twin Peaks!"), id, error)) << error;
  EXPECT_EQ(id, "twin_peaks");
  EXPECT_TRUE(fs::exists(data + "/levels/twin_peaks.json"));
  // The same title again is a new level beside the first, not over it.
  std::string second;
  ASSERT_TRUE(store.Save(Board("Twin Peaks!", 3), second, error)) << error;
  EXPECT_EQ(second, "twin_peaks_2");
  // Saving under its id replaces that level only.
  ASSERT_TRUE(store.Save(Board("Twin Peaks!", 4), id, error)) << error;
  std::vector<PlayerLevel> list = store.List();
  ASSERT_EQ(list.size(), 2u);
  // The peg counts show which file was written: 4 in the replaced level, still 3 in its neighbour.
  EXPECT_EQ(list[0].id, "twin_peaks");
  EXPECT_EQ(list[0].level.circles.size(), 4u);
  EXPECT_EQ(list[1].level.circles.size(), 3u);
  LevelData opened;
  ASSERT_TRUE(store.Load("twin_peaks_2", opened, error)) << error;
  EXPECT_EQ(LevelToJson(opened), LevelToJson(list[1].level));
  ASSERT_TRUE(store.Remove("twin_peaks", error)) << error;
  EXPECT_EQ(store.List().size(), 1u);
  EXPECT_FALSE(store.Remove("twin_peaks", error));
  // No temporary file is left behind.
  for (auto& entry : fs::directory_iterator(data + "/levels"))
    EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
}

TEST(PlayerLevels, NoTitleOrIdReachesOutsideTheLevelsFolder) {
  struct Case {
    const char* title;
    const char* id;
  } cases[] = {
      {"../../etc/passwd", "etc_passwd"},  {"/tmp/x", "tmp_x"},     {"..", "level"},
      {"C:\\Windows\\win.ini", "c_windows_win_ini"}, {"level_001", "my_level_001"}, {"", "level"},
      {"\xc3\xa9t\xc3\xa9", "t"},          {"a\nb\0c", "a_b"},
  };
  // A run of other characters becomes one underscore and none is kept at the ends, so
  // ../../etc/passwd gives etc_passwd. A title with nothing usable left falls back to level. The
  // last title is read as a C string and ends at its zero byte, hence a_b.
  for (const Case& c : cases) EXPECT_EQ(PlayerLevels::IdFromName(c.title), c.id) << c.title;
  EXPECT_EQ(PlayerLevels::IdFromName(std::string(200, 'z')).size(), 40u);
  std::string data = FreshDir("player-levels-paths");
  PlayerLevels store(data, "");
  std::string error;
  LevelData out;
  for (const char* bad : {"../kaveli", "/etc/passwd", "a/b", "level_001", "", "x.json", "_x"}) {
    EXPECT_FALSE(PlayerLevels::IsValidId(bad)) << bad;
    EXPECT_FALSE(store.Load(bad, out, error)) << bad;
    EXPECT_FALSE(store.Remove(bad, error)) << bad;
    std::string id = bad;
    // For Save an empty id is a request for a new one, not a bad id, so that case is skipped.
    if (!id.empty()) {
      EXPECT_FALSE(store.Save(Board("x"), id, error)) << bad;
    }
  }
}

TEST(PlayerLevels, TheShippedLevelsFolderIsNeverWrittenTo) {
  std::string data = FreshDir("player-levels-shipped");
  fs::create_directories(data + "/levels");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the store
  // looks at the folder.
  std::ofstream(data + "/levels/level_001.json") << "shipped";
  // The second argument names the shipped folder. Here it is the very folder the store would save
  // into, so even a harmless title must be refused.
  PlayerLevels store(data, data + "/levels");
  std::string id, error;
  EXPECT_FALSE(store.Save(Board("level 1"), id, error));
  EXPECT_NE(error.find("the game's own level folder"), std::string::npos) << error;
  EXPECT_EQ(Slurp(data + "/levels/level_001.json"), "shipped");
  // A shipped-looking file in a player's folder is not listed as the player's.
  PlayerLevels other(data, "");
  EXPECT_TRUE(other.List().empty());
}

TEST(PlayerLevels, ABrokenFileIsLeftOutOfTheListWithItsMessage) {
  std::string data = FreshDir("player-levels-broken");
  PlayerLevels store(data, "");
  std::string id, error;
  ASSERT_TRUE(store.Save(Board("good"), id, error)) << error;
  // Well-formed JSON with a number where the name should be text: the reader has to fail on the
  // field, and the message must name both file and field.
  std::ofstream(data + "/levels/bad.json") << "{\"name\": 1}";
  std::vector<std::string> problems;
  std::vector<PlayerLevel> list = store.List(&problems);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "good");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("bad.json: name"), std::string::npos) << problems[0];
}

TEST(PlayerLevels, AnAtomicWriteLeavesTheOldFileWhenTheNewOneCannotBeWritten) {
  std::string dir = FreshDir("atomic");
  std::string path = dir + "/f.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "old", error)) << error;
  // A folder in the temporary file's place: the write fails, the old file stays.
  fs::create_directories(path + ".tmp");
  // This relies on the writer using the path plus .tmp as its temporary name. With another name
  // the folder would block nothing and the write would succeed.
  EXPECT_FALSE(WriteFileAtomically(path, "new", error));
  EXPECT_EQ(Slurp(path), "old");
  EXPECT_NE(error.find("f.json: cannot be written"), std::string::npos) << error;
}
