// Start-up: where the game resumes from the saved progress, the analytics
// check, bloom, and a damaged save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TableStore.h"
#include "engine/ui/EventSystem.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"
#include "ui/UISceneManager.h"

using namespace flowtest;

namespace {
bool Logged(engine::LogLevel level, const std::string& part) {
  for (auto& l : engine::Log::Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

// Writes keys into a data folder's store the way an earlier run would have.
void Seed(const std::string& dir, std::initializer_list<std::pair<IntPref, int>> values) {
  ASSERT_TRUE(GamePrefs::Open(dir));
  for (auto& [k, v] : values) GamePrefs::SetInt(k, v);
  ASSERT_TRUE(GamePrefs::Flush());
  GamePrefs::Close();
}
}  // namespace

TEST(StartUp, FreshStoreStartsLevelOneAsAFirstOpening) {
  GameSession s(Options(FreshDataDir("fresh"), Levels(4)));
  ASSERT_TRUE(s.Ok()) << s.Error();
  ASSERT_TRUE(ReachPlay(s));
  GameState st = s.State();
  EXPECT_EQ(st.level, 1);
  EXPECT_TRUE(st.Flag("IsFirstOpening"));
  EXPECT_FALSE(st.Flag("LevelLoading"));
  EXPECT_TRUE(st.Flag("AnalyticsReady"));
  // Scene 0, the level (scene 3) and the interface (scene 1), in load order.
  EXPECT_EQ(st.scenes, (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(st.Key("LastPlayedLevel"), 0);
  EXPECT_EQ(st.board.circles.size(), 2u);
  EXPECT_EQ(st.board.first, "A");
  EXPECT_EQ(GamePrefs::GetInt(Prefs::ShouldSleek), 1);
  EXPECT_EQ(UISceneManager::Instance->SelectedLevel(), 1);
}

TEST(StartUp, StoredProgressResumesItsLevelClampedToTheLast) {
  struct Case {
    int stored;
    int expected;
  } cases[] = {{1, 1}, {3, 3}, {4, 4}, {99, 4}};
  for (const Case& c : cases) {
    std::string dir = FreshDataDir("resume_" + std::to_string(c.stored));
    Seed(dir, {{Prefs::LastPlayedLevel, c.stored}});
    GameSession s(Options(dir, Levels(4)));
    ASSERT_TRUE(ReachPlay(s)) << c.stored;
    GameState st = s.State();
    EXPECT_EQ(st.level, c.expected) << c.stored;
    EXPECT_FALSE(st.Flag("IsFirstOpening")) << c.stored;
    EXPECT_EQ(st.Key("LastPlayedLevel"), c.stored) << "start-up changes no key";
  }
}

TEST(StartUp, InterfaceSceneOnlyLosesItsCamera) {
  GameSession s(Options(FreshDataDir("interface"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(UISceneManager::Instance);
  EXPECT_FALSE(UISceneManager::Instance->SceneCamera->Owner()->ActiveSelf());
  EXPECT_EQ(BaseSceneController::Instance->CurrentLevel()->BuildIndex(), 3);
  // Only the main camera draws; the level's own camera was copied and switched off.
  auto cams = s.Engine().ActiveCameras();
  ASSERT_EQ(cams.size(), 1u);
  EXPECT_EQ(cams[0], MainCamera::Instance());
  EXPECT_NE(engine::GetEventSystem(s.Engine()), nullptr);
}

TEST(StartUp, BloomStaysOnUnlessTheStoreSaysOtherwise) {
  for (int sleek : {1, 0}) {
    std::string dir = FreshDataDir("sleek_" + std::to_string(sleek));
    Seed(dir, {{Prefs::ShouldSleek, sleek}});
    GameSession s(Options(dir, Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_EQ(MainCamera::Instance()->bloom, sleek == 1);
  }
}

TEST(StartUp, FailedAnalyticsCheckIsLoggedAndPlayGoesOn) {
  GameSessionOptions o = Options(FreshDataDir("analytics"), Levels(2));
  o.analyticsAvailable = false;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_FALSE(s.State().Flag("AnalyticsReady"));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableMissing"),
            1);
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_EQ(s.State().Key("Levels_Completed"), 1) << "statistics are kept without analytics";
}

TEST(StartUp, DamagedSaveFileIsKeptAsideWithAWarning) {
  // With the backup of the last flush the progress comes back; without one the
  // game starts afresh. Either way the damaged file is kept and a warning says so.
  struct Case {
    bool keepBackup;
    int expectedLevel;
  } cases[] = {{true, 3}, {false, 1}};
  for (const Case& c : cases) {
    std::string dir = FreshDataDir(c.keepBackup ? "damaged_backup" : "damaged_nobackup");
    Seed(dir, {{Prefs::LastPlayedLevel, 3}});
    std::filesystem::remove(dir + "/kaveli.db-wal");
    if (!c.keepBackup) std::filesystem::remove(dir + "/kaveli.db.backup");
    {
      std::ofstream f(dir + "/kaveli.db", std::ios::binary | std::ios::trunc);
      f << "this is not a database, it was cut short by a bad disk";
    }
    GameSession s(Options(dir, Levels(4)));
    ASSERT_TRUE(s.Ok()) << s.Error();
    bool kept = false;
    for (auto& entry : std::filesystem::directory_iterator(dir))
      kept |= entry.path().filename().string().rfind("kaveli.db.damaged-", 0) == 0;
    EXPECT_TRUE(kept) << c.keepBackup;
    int warnings = 0;
    for (auto& l : engine::Log::Lines()) warnings += l.level == engine::LogLevel::Warning;
    EXPECT_GE(warnings, 1) << c.keepBackup;
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_EQ(s.State().level, c.expectedLevel) << c.keepBackup;
  }
}

TEST(StartUp, SaveWithNoValuesBesideABackupResumesFromTheBackup) {
  // A 0-byte file or one whose journal was lost is not a new install while a
  // backup exists: the game resumes where the backup says and keeps the backup.
  for (bool zeroBytes : {true, false}) {
    SCOPED_TRACE(zeroBytes ? "0-byte file" : "journal lost");
    std::string dir = FreshDataDir(zeroBytes ? "empty_save" : "lost_journal");
    Seed(dir, {{Prefs::LastPlayedLevel, 3}});
    const std::string db = dir + "/kaveli.db";
    if (zeroBytes) {
      std::ofstream(db, std::ios::binary | std::ios::trunc);
    } else {
      // What an older main file holds once its journal is gone: the table, no values.
      std::filesystem::remove(db);
      engine::KeyValueStore old;
      ASSERT_TRUE(old.Open(dir + "/old.db"));
      old.SetInt("x", 1);
      ASSERT_TRUE(old.Flush());
      old.DeleteKey("x");
      ASSERT_TRUE(old.Flush());
      old.Close();
      std::filesystem::rename(dir + "/old.db", db);
    }
    engine::Log::Clear();
    {
      GameSession s(Options(dir, Levels(4)));
      ASSERT_TRUE(s.Ok()) << s.Error();
      EXPECT_TRUE(Logged(engine::LogLevel::Warning, "restored the last backup"));
      ASSERT_TRUE(ReachPlay(s));
      EXPECT_EQ(s.State().level, 3);
      ASSERT_TRUE(WinWithKey(s));  // the first flush of the run
    }
    GamePrefs::Close();
    engine::KeyValueStore backup;
    ASSERT_TRUE(backup.Open(dir + "/kaveli.db.backup"));
    EXPECT_GE(backup.GetInt("LastPlayedLevel"), 3) << "the backup still holds the progress";
  }
}

TEST(StartUp, UnusableDataFolderPlaysOnAnInMemoryStoreWithOneWarning) {
  // A dangling link where the save file should be (its target's folder is gone).
  std::string dir = FreshDataDir("dangling");
  std::filesystem::create_symlink(dir + "/gone/kaveli.db", dir + "/kaveli.db");
  engine::Log::Clear();
  GameSession s(Options(dir, Levels(2)));
  ASSERT_TRUE(s.Ok()) << s.Error();
  EXPECT_TRUE(GamePrefs::Store().IsInMemory());
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  EXPECT_EQ(s.State().Key("LastPlayedLevel"), 2) << "progress lives on for this run";
  int notSaved = 0;
  for (auto& l : engine::Log::Lines()) notSaved += l.text.find("progress will not be saved") != std::string::npos;
  EXPECT_EQ(notSaved, 2) << "the store's reason once, the warning once";
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "this run plays on, but progress will not be saved"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/gone"));
}

TEST(StartUp, StateJsonCarriesLevelScenesFlagsKeysAndBoard) {
  GameSession s(Options(FreshDataDir("json"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  auto doc = nlohmann::json::parse(s.StateJson());
  EXPECT_EQ(doc["level"], 1);
  EXPECT_EQ(doc["scenes"], nlohmann::json::array({0, 3, 1}));
  EXPECT_EQ(doc["flags"]["IsFirstOpening"], true);
  EXPECT_EQ(doc["keys"]["ShouldSleek"], 1);
  EXPECT_EQ(doc["keys"]["Total_Play_Time"], 0.0);
  EXPECT_EQ(doc["keys"].size(), 9u);
  EXPECT_EQ(doc["first"], "A");
  EXPECT_EQ(doc["won"], false);
}

// Progress written with another type (by another program, an older game) is
// still the progress: a level stored as 6.0 resumes level 6, and a play time
// too large for a float shows as a number in the state file, never null.
TEST(StartUp, ProgressStoredWithAnotherTypeResumesAndStaysFinite) {
  std::string dir = FreshDataDir("odd_types");
  {
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir + "/" + GamePrefs::kFileName));
    store.SetFloat("LastPlayedLevel", 6.0f);
    store.SetString("Levels_Completed", "5");
    ASSERT_TRUE(store.Flush());
  }
  {
    engine::TableStore raw;  // a real no float can hold, straight into the table
    ASSERT_TRUE(raw.Open(dir + "/" + GamePrefs::kFileName));
    ASSERT_TRUE(raw.DefineTable("kv", {{"key", engine::TableColumn::Type::Text, true},
                                       {"type", engine::TableColumn::Type::Text},
                                       {"value", engine::TableColumn::Type::Real}}));
    ASSERT_TRUE(raw.Put("kv", {std::string("Total_Play_Time"), std::string("float"), 1e300}));
  }
  engine::Log::Clear();
  GameSession s(Options(dir, Levels(8)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(s.State().level, 6);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Save data: key 'LastPlayedLevel' holds float, read as the integer 6"));
  nlohmann::json doc = nlohmann::json::parse(s.StateJson());
  ASSERT_TRUE(doc["keys"]["Total_Play_Time"].is_number()) << doc["keys"].dump();
  EXPECT_GT(doc["keys"]["Total_Play_Time"].get<double>(), 3e38);
  EXPECT_EQ(doc["keys"]["Levels_Completed"], 5);
  ASSERT_TRUE(WinWithKey(s));
  doc = nlohmann::json::parse(s.StateJson());
  EXPECT_EQ(doc["keys"]["Levels_Completed"], 6);
  EXPECT_TRUE(doc["keys"]["Total_Play_Time"].is_number()) << "still finite after a win adds to it";
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}
