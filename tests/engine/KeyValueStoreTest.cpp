/*
 * Checks the key-value store against real database files, each test in its own temporary folder. A
 * typical test sets values, flushes, closes, changes the files on disk, then opens again and
 * compares the values, the files left in the folder and the log. The log is shared by the whole
 * process, so it is cleared before each test and often again just before the step being judged. An
 * open store holds its file, so tests close it first or read through OpenCopy. The Linux tests run
 * work in forked children, to act as an ordinary user or to be killed.
 */
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TableStore.h"
#include "TestFiles.h"

#ifdef __linux__
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Log;
using engine::LogLevel;
using engine::LogLine;


// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are there for whatever runs next.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Also removes the journal files SQLite keeps beside a database, so that a new file under the same
// name does not meet an old journal. Removing a file that does not exist is no error.
void RemoveWithSideFilesForTest(const std::string& db) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db + suffix);
}

// Patches bytes in place, as a flipped sector or a hand edit would.
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
  // Opening for both reading and writing without truncation keeps every byte outside the patched
  // range.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f << bytes;
}

// A big-endian field of the database header (the file is checkpointed at close).
unsigned HeaderField(const std::string& path, size_t offset, size_t size) {
  std::string bytes = Slurp(path);
  unsigned value = 0;
  // Stops at the end of a short file. The bytes 0, 0, 0, 1 give 1, each step shifting the earlier
  // ones up by eight bits.
  for (size_t i = 0; i < size && offset + i < bytes.size(); ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Returns the first match, or null. The pointer leads into the log's own list, so use it before
// anything clears the log or adds to it.
const LogLine* FindLog(LogLevel level, const std::string& part) {
  for (const auto& line : Log::Lines())
    if (line.level == level && line.text.find(part) != std::string::npos) return &line;
  return nullptr;
}


#ifdef __linux__
// Runs work in a forked child as an ordinary user (root reads and writes
// everything, so a root test run drops to "nobody"); returns its exit code.
int RunAsUser(const std::function<int()>& work) {
  // Work reports by exit code because a failed gtest assertion in the child would stay in the
  // child's memory. A result of -1 means that the fork failed or that the child did not exit
  // normally.
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The group is changed before the user, since a process that has given up root may no longer
    // change its group. Code 100 keeps a failed switch apart from the small codes the tests
    // return.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // runner.
    _exit(work());
  }
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// Hands a folder and what is in it to the user RunAsUser runs as.
void GiveToUser(const std::string& dir) {
  // Without root the files already belong to the user the work runs as. lchown changes a link
  // itself rather than its target, so a dangling link can be handed over too.
  if (geteuid() != 0) return;
  if (lchown(dir.c_str(), 65534, 65534) != 0) return;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (lchown(entry.path().c_str(), 65534, 65534) != 0) return;
}
#endif

class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kvstore-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, so the pattern must be a writable
    // string, and dir_ takes it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    db_ = dir_ + "/save.db";
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(dir_, ec);
    Log::Clear();
  }

  // Files in the folder whose name starts with prefix.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    // Compares file names but returns full paths. The prefix "save.db.damaged-" does not match
    // "save.db.backup.damaged-", so stores and backups set aside are counted separately, whereas
    // plain "save.db" matches all of them.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }

  // A closed database holding LastPlayedLevel = 5 and its backup.
  void MakeSavedFileWithBackup() {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("LastPlayedLevel", 5);
    ASSERT_TRUE(store.Flush());  // the first flush backs up
    store.Close();
    ASSERT_TRUE(fs::exists(db_ + ".backup"));
  }

  // A closed database holding LastPlayedLevel = 5, with no backup beside it.
  void MakeSavedFile() {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("LastPlayedLevel", 5);
    ASSERT_TRUE(store.Flush());
    store.Close();
    // The first flush has made a backup. Were it left, the next open could recover the 5 instead
    // of falling back to defaults.
    fs::remove(db_ + ".backup");
  }

  std::string dir_;
  // Some tests point this at another path before calling the helpers that make a saved file.
  std::string db_;
};

TEST_F(KeyValueStoreTest, MissingKeysReadAsDefaults) {
  KeyValueStore file, memory;
  ASSERT_TRUE(file.Open(db_));
  ASSERT_TRUE(memory.OpenInMemory());
  EXPECT_TRUE(memory.IsInMemory());
  EXPECT_TRUE(memory.Path().empty());
  EXPECT_EQ(file.Path(), db_);
  for (KeyValueStore* store : {&file, &memory}) {
    EXPECT_TRUE(store->IsOpen());
    EXPECT_FALSE(store->HasKey("ShouldSleek"));
    EXPECT_EQ(store->GetInt("ShouldSleek", 1), 1);
    EXPECT_EQ(store->GetInt("LastPlayedLevel"), 0);
    EXPECT_EQ(store->GetFloat("Total_Play_Time", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("Name", "none"), "none");
    EXPECT_FALSE(store->HasUnflushedChanges());
    // A flush with nothing to write succeeds, for the file and for the store in memory alike.
    EXPECT_TRUE(store->Flush());
  }
}

TEST_F(KeyValueStoreTest, TypedValuesSurviveReopen) {
  // Used as key and as value, so both have to reach the database as data and not as SQL text.
  const std::string tricky = "it's \"quoted\"'); DROP TABLE kv; --";
  // The explicit length keeps the zero byte and the b after it. Built from the literal alone, the
  // string would end after the a.
  const std::string withNul("a\0b", 3);
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("max", INT_MAX);
    store.SetInt("min", INT_MIN);
    store.SetInt("zero", 0);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("whole", 3.0f);
    store.SetFloat("negative", -1234.5678f);
    store.SetFloat("infinite", INFINITY);
    store.SetString("empty", "");
    store.SetString("unicode", "Käveli ✓ 名前");
    store.SetString(tricky, tricky);
    store.SetString("nul", withNul);
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_TRUE(store.HasKey("zero"));
  // The default of 9 tells a stored zero from a missing key. The empty string is checked in the
  // same way below.
  EXPECT_EQ(store.GetInt("zero", 9), 0);
  // Floats are compared exactly, so the store must return the very float it was given and not a
  // near one.
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("whole"), 3.0f);
  EXPECT_EQ(store.GetFloat("negative"), -1234.5678f);
  EXPECT_EQ(store.GetFloat("infinite"), FLT_MAX) << "stored floats stay finite";
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "x"), "");
  EXPECT_EQ(store.GetString("unicode"), "Käveli ✓ 名前");
  EXPECT_EQ(store.GetString(tricky), tricky);
  EXPECT_EQ(store.GetString("nul"), withNul);
}

// Values of another type than the reader asks for, as another program or an
// older game may have written them: what reads as the type is taken, with one
// warning per key; the rest reads as the default, and no row costs the others.
TEST_F(KeyValueStoreTest, ReadingWithAnotherTypeTakesWhatReadsAsThatType) {
  using engine::TableCell;
  // The readers are called with -1 as default, so -1 in a column means the value was refused. 5e9
  // does not fit an int but is a fine float. 1e300 is refused as an int and limited to FLT_MAX as
  // a float. An int read as a float is a plain widening, so that row has no warning text.
  const struct {
    const char* key;
    const char* type;
    TableCell stored;
    int asInt;        // GetInt(key, -1)
    float asFloat;    // GetFloat(key, -1)
    const char* warning;
  } rows[] = {
      {"LastPlayedLevel", "float", 6.0, 6, 6.0f, "holds float, read as the integer 6"},
      {"whole text", "text", std::string("12"), 12, 12.0f, "holds text, read as the integer 12"},
      {"whole float text", "text", std::string(" 7.0"), 7, 7.0f, "holds text, read as the integer 7"},
      {"half", "float", 6.5, -1, 6.5f, "holds float that is no whole number"},
      {"word", "text", std::string("six"), -1, -1.0f, "holds text that is no whole number"},
      {"trailing word", "text", std::string("6 levels"), -1, -1.0f, "holds text that is no whole number"},
      {"beyond int", "float", 5e9, -1, 5e9f, "holds float that is no whole number"},
      {"int for a float", "int", 3LL, 3, 3.0f, nullptr},
      {"Total_Play_Time", "float", 1e300, -1, FLT_MAX, "beyond a float"},
      {"negative huge", "float", -1e300, -1, -FLT_MAX, "beyond a float"},
  };
  {
    // Lets the store create the file and its table. The scope closes it, which frees the file for
    // the raw writer below.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("kept", 4);
    ASSERT_TRUE(store.Flush());
  }
  {
    // Rows written behind the store's back, straight into its table.
    engine::TableStore raw;
    ASSERT_TRUE(raw.Open(db_));
    ASSERT_TRUE(raw.DefineTable("kv", {{"key", engine::TableColumn::Type::Text, true},
                                       {"type", engine::TableColumn::Type::Text},
                                       {"value", engine::TableColumn::Type::Real}}));
    for (const auto& r : rows) ASSERT_TRUE(raw.Put("kv", {std::string(r.key), std::string(r.type), r.stored})) << r.key;
  }
  Log::Clear();
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_TRUE(FilesStartingWith("save.db.damaged-").empty()) << "odd values do not make the file damaged";
  EXPECT_EQ(store.GetInt("kept"), 4);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(store.GetInt(r.key, -1), r.asInt);
    EXPECT_EQ(store.GetFloat(r.key, -1.0f), r.asFloat);
    EXPECT_TRUE(std::isfinite(store.GetFloat(r.key)));
    if (r.warning) {
      const LogLine* line = FindLog(LogLevel::Warning, r.warning);
      ASSERT_NE(line, nullptr);
    }
  }
  // One warning per key, however often it is read.
  int before = static_cast<int>(Log::Lines().size());
  // The loop above has already read this key and logged its warning, so three more reads must add
  // no line.
  for (int i = 0; i < 3; ++i) store.GetInt("LastPlayedLevel");
  EXPECT_EQ(static_cast<int>(Log::Lines().size()), before);
  // The conversion goes only from text to numbers: a float asked for as a string gives the
  // default.
  EXPECT_EQ(store.GetString("LastPlayedLevel", "def"), "def");
  // Written back with the reader's own type, the key is plain again.
  store.SetInt("LastPlayedLevel", store.GetInt("LastPlayedLevel"));
  ASSERT_TRUE(store.Flush());
  store.Close();
  ASSERT_TRUE(store.Open(db_));
  // Cleared after the open, so that the empty log below speaks for the read alone.
  Log::Clear();
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 6);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(KeyValueStoreTest, InfiniteFloatsAreKeptFinite) {
  KeyValueStore store;
  ASSERT_TRUE(store.OpenInMemory());
  store.SetFloat("up", INFINITY);
  store.SetFloat("down", -INFINITY);
  // No flush has happened, so the limit is applied when the value is set and not when it is
  // written.
  EXPECT_EQ(store.GetFloat("up"), FLT_MAX);
  EXPECT_EQ(store.GetFloat("down"), -FLT_MAX);
  EXPECT_NE(FindLog(LogLevel::Warning, "kept as the largest float"), nullptr);
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheKeyWithAWarning) {
  KeyValueStore store;
  ASSERT_TRUE(store.OpenInMemory());
  store.SetInt("k", 3);
  store.SetFloat("k", 2.5f);
  EXPECT_EQ(store.GetFloat("k"), 2.5f);
  // The key now holds 2.5, which is no whole number, so the integer reader gets its default and
  // not the old 3.
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_NE(FindLog(LogLevel::Warning, "'k' changes type from int to float"), nullptr);
}

// A refused value changes nothing: f keeps 1.5, g is not created, and the flush still succeeds
// with the values that were accepted.
TEST_F(KeyValueStoreTest, NaNIsRefusedAndTheOldValueKept) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  store.SetFloat("f", 1.5f);
  store.SetFloat("f", NAN);
  store.SetFloat("g", NAN);
  EXPECT_EQ(store.GetFloat("f"), 1.5f);
  EXPECT_FALSE(store.HasKey("g"));
  EXPECT_NE(FindLog(LogLevel::Warning, "NaN"), nullptr);
  EXPECT_TRUE(store.Flush());
}

TEST_F(KeyValueStoreTest, UnflushedValuesAreSeenAtOnceAndLostWhenClosed) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  store.SetInt("LastPlayedLevel", 1);
  ASSERT_TRUE(store.Flush());
  store.SetInt("LastPlayedLevel", 2);
  store.SetInt("Levels_Completed", 1);
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 2);
  EXPECT_EQ(store.GetInt("Levels_Completed"), 1);
  EXPECT_TRUE(store.HasUnflushedChanges());
  // Close does not flush. The 2 and the new key existed only in memory, so the next open finds the
  // 1 from the last flush.
  store.Close();
  EXPECT_FALSE(store.IsOpen());

  ASSERT_TRUE(store.Open(db_));
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 1);
  EXPECT_FALSE(store.HasKey("Levels_Completed"));
}

TEST_F(KeyValueStoreTest, DeletionsReachTheDiskAtTheNextFlush) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Flush());
  // A deletion is visible to readers at once but needs a flush to reach the file.
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  ASSERT_TRUE(store.Flush());
  store.Close();
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("b"), 2);

  // The order counts: the clear covers a flushed key such as b, while a key set afterwards belongs
  // to the new contents and reaches the disk in the same flush.
  store.DeleteAll();
  store.SetInt("d", 4);  // set after the clear: kept
  EXPECT_FALSE(store.HasKey("b"));
  ASSERT_TRUE(store.Flush());
  store.Close();
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("d"), 4);
}

TEST_F(KeyValueStoreTest, AFailedFlushWritesNothingAndKeepsTheChanges) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  const std::vector<std::string> keys = {"k1", "k2", "k3", "k4", "k5"};
  for (const auto& key : keys) store.SetInt(key, 1);
  ASSERT_TRUE(store.Flush());
  for (const auto& key : keys) store.SetInt(key, 2);
  store.DeleteKey("k5");

  // Five changes are pending, four new values and one deletion. Failing after three writes stops
  // the flush midway, which is where a flush without a transaction would leave a mix of 1s and 2s
  // on disk.
  store.FailNextFlushAfterWritesForTest(3);
  EXPECT_FALSE(store.Flush());
  EXPECT_NE(FindLog(LogLevel::Warning, "flush failed"), nullptr);
  // The failed flush must not roll back memory: readers still see the 2, and the changes stay
  // pending.
  EXPECT_EQ(store.GetInt("k1"), 2);
  EXPECT_TRUE(store.HasUnflushedChanges());
  {
    KeyValueStore reader;  // a read-only copy sees what is on disk
    // The first store still holds the file, so a plain Open would be refused. Checking CopiedFrom
    // makes sure the values come from the save file itself and not from a backup.
    ASSERT_TRUE(reader.OpenCopy(db_));
    ASSERT_EQ(reader.CopiedFrom(), db_);
    for (const auto& key : keys) EXPECT_EQ(reader.GetInt(key), 1) << key;
  }

  // Nothing is set again in between. The retry alone must carry all five changes, the deletion
  // included.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasUnflushedChanges());
  KeyValueStore reader;
  ASSERT_TRUE(reader.OpenCopy(db_));
  ASSERT_EQ(reader.CopiedFrom(), db_);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reader.GetInt(keys[i]), 2) << keys[i];
  EXPECT_FALSE(reader.HasKey("k5"));
}

TEST_F(KeyValueStoreTest, HeaderHoldsSchemaVersionAndWriteAheadJournal) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  // No value was set, so opening a new file is enough to give it its version and journal mode.
  store.Close();
  EXPECT_EQ(HeaderField(db_, 60, 4), 1u);  // user_version
  EXPECT_EQ(HeaderField(db_, 18, 1), 2u);  // write version 2: WAL
  EXPECT_EQ(HeaderField(db_, 19, 1), 2u);  // read version 2: WAL
}

TEST_F(KeyValueStoreTest, CreatesParentFolders) {
  const std::string nested = dir_ + "/data/kaveli/save.db";
  KeyValueStore store;
  ASSERT_TRUE(store.Open(nested));
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(fs::exists(nested));
}

TEST_F(KeyValueStoreTest, UnusablePathRunsOnDefaultsWithoutSaving) {
  // A regular file stands where the folder would have to be, so the folder cannot be created.
  WriteBytes(dir_ + "/file", "not a folder");
  KeyValueStore store;
  EXPECT_FALSE(store.Open(dir_ + "/file/save.db"));
  EXPECT_NE(FindLog(LogLevel::Error, "could not create folder"), nullptr);
  EXPECT_FALSE(store.IsOpen());
  // A store that failed to open still takes and returns values, but its Flush reports failure,
  // unlike that of a store opened in memory.
  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.Flush());
}

// One way to ruin a closed database file. The function pointer takes lambdas without captures, so
// each gets the path as its argument.
struct Damage {
  const char* name;
  void (*apply)(const std::string& db);
};

const Damage kDamages[] = {
    {"garbage", [](const std::string& db) { WriteBytes(db, std::string(5000, '\x5a') + "not a database"); }},
    {"short garbage", [](const std::string& db) { WriteBytes(db, "junk"); }},
    {"newer schema", [](const std::string& db) { Overwrite(db, 60, std::string("\0\0\0\x07", 4)); }},
    {"broken table page", [](const std::string& db) { Overwrite(db, 4096, std::string(4096, '\xff')); }},
};

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsOnDefaults) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    MakeSavedFile();
    damage.apply(db_);
    // Taken before the store opens the file, to show later that moving it aside changed nothing in
    // it.
    const std::string damagedBytes = Slurp(db_);
    // The journal has to move along with its database. Left in place, it would sit beside the
    // fresh file that takes the old name.
    WriteBytes(db_ + "-wal", "stray journal");
    Log::Clear();

    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    EXPECT_EQ(store.GetInt("LastPlayedLevel"), 0);
    auto aside = FilesStartingWith("save.db.damaged-");  // the file, its -wal, maybe a -shm
    // The main file's name is the beginning of its side files' names, so it sorts first and is
    // aside[0].
    std::sort(aside.begin(), aside.end());
    ASSERT_GE(aside.size(), 2u);
    const std::string& movedFile = aside[0];
    EXPECT_TRUE(Slurp(movedFile) == damagedBytes);  // kept exactly as found
    EXPECT_TRUE(Slurp(movedFile + "-wal") == "stray journal");
    const LogLine* warning = FindLog(LogLevel::Warning, "was damaged");
    ASSERT_NE(warning, nullptr);
    EXPECT_NE(warning->text.find("moved it aside to " + movedFile), std::string::npos) << warning->text;
    EXPECT_NE(warning->text.find("starting with defaults"), std::string::npos) << warning->text;

    store.SetInt("LastPlayedLevel", 2);  // the fresh file works
    ASSERT_TRUE(store.Flush());
    store.Close();
    ASSERT_TRUE(store.Open(db_));
    EXPECT_EQ(store.GetInt("LastPlayedLevel"), 2);
    store.Close();
    // The next round counts files by the same prefix and starts by making a new save, so nothing
    // of this round may stay.
    for (const auto& path : aside) fs::remove(path);
    fs::remove(db_);
    fs::remove(db_ + ".backup");
  }
}

TEST_F(KeyValueStoreTest, DamagedFileIsReplacedByTheLastBackup) {
  double now = 0;
  {
    KeyValueStore store;
    // The clock is set before opening, so that all pacing of backups follows the test's own time.
    store.SetClock([&] { return now; });
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("LastPlayedLevel", 3);
    ASSERT_TRUE(store.Flush());  // backed up
    // Ten seconds after the first backup the next one is not due yet, so the 4 is only in the main
    // file.
    now = 10;
    store.SetInt("LastPlayedLevel", 4);
    ASSERT_TRUE(store.Flush());  // too soon for another backup
  }
  WriteBytes(db_, std::string(8192, '\x13'));

  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  // What was flushed after the last backup is lost with the file: the 3 comes back, not the 4.
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 3);
  EXPECT_EQ(FilesStartingWith("save.db.damaged-").size(), 1u);
  // Restoring leaves the backup in place, so it can serve again.
  EXPECT_TRUE(fs::exists(db_ + ".backup"));
  const LogLine* warning = FindLog(LogLevel::Warning, "restored the last backup");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->text.find("moved it aside to " + db_ + ".damaged-"), std::string::npos) << warning->text;
}

TEST_F(KeyValueStoreTest, DamagedFileAndBackupRestoreThePreviousBackup) {
  double now = 0;
  {
    KeyValueStore store;
    store.SetClock([&] { return now; });
    ASSERT_TRUE(store.Open(db_));
    store.SetInt("LastPlayedLevel", 4);
    ASSERT_TRUE(store.Flush());  // backed up
    store.SetInt("LastPlayedLevel", 5);
    ASSERT_TRUE(store.Flush());
    // The first flush backed up the 4, and the second came too soon for a paced backup. This call
    // writes the 5 as the backup and keeps the 4 under the name with .previous.
    ASSERT_TRUE(store.BackUpNow());  // 5, and 4 as the previous one
  }
  WriteBytes(db_, std::string(8192, '\x13'));
  WriteBytes(db_ + ".backup", std::string(8192, '\x14'));
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 4);
  EXPECT_EQ(FilesStartingWith("save.db.backup.damaged-").size(), 1u);
  const LogLine* warning = FindLog(LogLevel::Warning, "restored the previous backup " + db_ + ".backup.previous");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->text.find("the backup was unusable too"), std::string::npos) << warning->text;
}

TEST_F(KeyValueStoreTest, DamagedBackupTooMeansDefaults) {
  MakeSavedFile();
  WriteBytes(db_, std::string(8192, '\x13'));
  // The helper removed the real backup, so this unusable one is the only one there and no previous
  // backup can step in.
  WriteBytes(db_ + ".backup", std::string(8192, '\x14'));

  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("LastPlayedLevel"));
  EXPECT_EQ(FilesStartingWith("save.db.damaged-").size(), 1u);
  EXPECT_EQ(FilesStartingWith("save.db.backup.damaged-").size(), 1u);
  const LogLine* warning = FindLog(LogLevel::Warning, "the backup was unusable too");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->text.find("starting with defaults"), std::string::npos) << warning->text;
}

TEST_F(KeyValueStoreTest, BackupIsMadeAfterAFlushAtMostOnceAMinute) {
  double now = 1000;
  KeyValueStore store;
  store.SetClock([&] { return now; });
  ASSERT_TRUE(store.Open(db_));
  // Copies the backup and opens the copy, so that opening never touches the backup being tested.
  // The copy is removed so that the next call starts fresh.
  auto backedUpLevel = [&] {
    const std::string copy = dir_ + "/backup-copy.db";
    fs::copy_file(db_ + ".backup", copy, fs::copy_options::overwrite_existing);
    KeyValueStore reader;
    EXPECT_TRUE(reader.Open(copy));
    int level = reader.GetInt("LastPlayedLevel", -1);
    reader.Close();
    fs::remove(copy);
    return level;
  };

  EXPECT_FALSE(fs::exists(db_ + ".backup"));  // opening alone backs nothing up
  // The gap is measured from the last backup, not the last flush. After 1000, a flush at 1059.9 is
  // too early and one at 1060 is just due. At 1100 only 40 seconds have passed, and at 1200 it is
  // 140.
  const struct {
    double time;
    int level;
    int expectedBackup;
  } steps[] = {{1000, 1, 1}, {1030, 2, 1}, {1059.9, 3, 1}, {1060, 4, 4}, {1100, 5, 4}, {1200, 6, 6}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.time);
    now = step.time;
    store.SetInt("LastPlayedLevel", step.level);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(backedUpLevel(), step.expectedBackup);
    // The temporary file used while writing a backup must be gone by the time Flush returns.
    EXPECT_FALSE(fs::exists(db_ + ".backup.tmp"));
  }
  now = 2000;
  EXPECT_TRUE(store.Flush());  // nothing to write: no backup either
  EXPECT_EQ(backedUpLevel(), 6);
}


TEST_F(KeyValueStoreTest, TheMainFileAloneHoldsEveryFlush) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  store.SetInt("LastPlayedLevel", 6);
  store.SetFloat("Total_Play_Time", 12.0f);
  ASSERT_TRUE(store.Flush());
  store.SetInt("Levels_Completed", 3);
  ASSERT_TRUE(store.Flush());
  // The file as a copy or a lost journal would leave it: without its -wal.
  const std::string copy = dir_ + "/copy.db";
  // The store is still open, so closing has not tidied anything up. Each Flush must itself have
  // brought its values into the main file, or the copy would lack them.
  fs::copy_file(db_, copy);
  KeyValueStore reader;
  ASSERT_TRUE(reader.Open(copy));
  EXPECT_EQ(reader.GetInt("LastPlayedLevel"), 6);
  EXPECT_EQ(reader.GetFloat("Total_Play_Time"), 12.0f);
  EXPECT_EQ(reader.GetInt("Levels_Completed"), 3);
}

// A main file with its table and no values, as one whose journal held every
// value and was lost looks.
void MakeEmptyTableFile(const std::string& db) {
  // The real backup is put out of reach first, because the flushes below make a backup of their
  // own and would replace it.
  const std::string saved = db + ".saved-backup";
  fs::rename(db + ".backup", saved);
  RemoveWithSideFilesForTest(db);
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db));
    // Adding a value and deleting it again leaves a valid file whose table has no rows.
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("x");
    ASSERT_TRUE(store.Flush());
  }
  // Drops the backup made by this function and puts the real one back under its name, byte for
  // byte.
  fs::remove(db + ".backup");
  fs::rename(saved, db + ".backup");
}

TEST_F(KeyValueStoreTest, NoValuesBesideABackupRestoresTheBackup) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> apply;
    // False only for the missing file, since there is nothing to move.
    bool movedAside;
  } cases[] = {
      {"0-byte file", [](const std::string& db) { WriteBytes(db, ""); }, true},
      {"missing file", [](const std::string& db) { RemoveWithSideFilesForTest(db); }, false},
      {"journal lost", [](const std::string& db) { MakeEmptyTableFile(db); }, true},
      {"journal damaged",
       [](const std::string& db) {
         MakeEmptyTableFile(db);
         WriteBytes(db + "-wal", std::string(4000, '\x7f'));
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSavedFileWithBackup();
    const std::string backupBytes = Slurp(db_ + ".backup");
    c.apply(db_);
    Log::Clear();

    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    EXPECT_EQ(store.GetInt("LastPlayedLevel"), 5);
    const LogLine* warning = FindLog(LogLevel::Warning, "restored the last backup");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(FilesStartingWith("save.db.damaged-").empty(), !c.movedAside) << warning->text;
    // Compared before anything is flushed, because a later flush may rightly write a new backup.
    EXPECT_TRUE(Slurp(db_ + ".backup") == backupBytes);
    store.SetInt("Levels_Completed", 1);  // the restored store saves again
    ASSERT_TRUE(store.Flush());
    store.Close();
    ASSERT_TRUE(store.Open(db_));
    EXPECT_EQ(store.GetInt("LastPlayedLevel"), 5);
    EXPECT_EQ(store.GetInt("Levels_Completed"), 1);
    store.Close();
    // Takes the save, its backups and the files set aside, so the next case finds a folder without
    // leftovers.
    for (const auto& path : FilesStartingWith("save.db")) fs::remove(path);
  }
}

TEST_F(KeyValueStoreTest, AZeroByteSaveWithNoBackupIsSetAsideAndSaidToBeEmpty) {
  WriteBytes(db_, "");
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("LastPlayedLevel"));
  auto aside = FilesStartingWith("save.db.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // An empty file is moved aside like any other unusable one, not filled in place, and the log
  // names it as empty rather than damaged.
  EXPECT_EQ(fs::file_size(aside[0]), 0u) << "kept as it was found";
  const LogLine* warning = FindLog(LogLevel::Warning, "was empty (0 bytes)");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->text.find("moved it aside to " + aside[0]), std::string::npos) << warning->text;
  EXPECT_NE(warning->text.find("starting with defaults"), std::string::npos) << warning->text;
  store.SetInt("LastPlayedLevel", 1);
  EXPECT_TRUE(store.Flush());
}

// The backup refreshed on demand (after each won level) holds what was
// committed, and the one before it is kept.
TEST_F(KeyValueStoreTest, BackingUpNowKeepsThePreviousBackup) {
  double now = 0;
  KeyValueStore store;
  store.SetClock([&] { return now; });
  ASSERT_TRUE(store.Open(db_));
  // Reads through OpenCopy. CopiedFrom must name the requested file, or a fallback to another
  // backup could make the level look right.
  auto levelIn = [&](const std::string& file) {
    KeyValueStore reader;
    EXPECT_TRUE(reader.OpenCopy(file));
    EXPECT_EQ(reader.CopiedFrom(), file);
    return reader.GetInt("LastPlayedLevel", -1);
  };
  store.SetInt("LastPlayedLevel", 1);
  ASSERT_TRUE(store.Flush());  // the first flush backs up
  now = 5;
  store.SetInt("LastPlayedLevel", 2);
  ASSERT_TRUE(store.Flush());  // too soon for the paced one
  EXPECT_EQ(levelIn(db_ + ".backup"), 1);
  store.SetInt("LastPlayedLevel", 3);  // not flushed: not in the snapshot
  // Runs at 5 seconds, when a paced backup would be refused. It saves the committed 2 and not the
  // pending 3, and the earlier backup with the 1 becomes the previous one.
  ASSERT_TRUE(store.BackUpNow());
  EXPECT_EQ(levelIn(db_ + ".backup"), 2);
  EXPECT_EQ(levelIn(db_ + ".backup.previous"), 1);
  EXPECT_FALSE(fs::exists(db_ + ".backup.tmp"));

  KeyValueStore memory;
  ASSERT_TRUE(memory.OpenInMemory());
  // A store in memory has no file to back up, so the call reports failure.
  EXPECT_FALSE(memory.BackUpNow());
}

// Only one process writes a save file; a second one finds it in use, leaves it
// alone, and can still read a copy of it.
TEST_F(KeyValueStoreTest, ASecondWriterIsRefusedWhileTheFirstHoldsTheFile) {
  KeyValueStore first;
  ASSERT_TRUE(first.Open(db_));
  first.SetInt("LastPlayedLevel", 11);
  ASSERT_TRUE(first.Flush());
  const std::string bytes = Slurp(db_);

  KeyValueStore second;
  // The file is refused even to another store in the same process, which lets one test play both
  // copies of the game.
  EXPECT_FALSE(second.Open(db_));
  EXPECT_EQ(second.LastOpenError(), KeyValueStore::OpenError::InUse);
  EXPECT_NE(FindLog(LogLevel::Warning, "is in use by another copy of the game"), nullptr);
  ASSERT_TRUE(second.OpenCopy(db_));
  EXPECT_TRUE(second.IsInMemory());
  // A successful OpenCopy does not wipe the reason the Open failed, so a caller can still tell why
  // it runs on a copy.
  EXPECT_EQ(second.LastOpenError(), KeyValueStore::OpenError::InUse);
  EXPECT_EQ(second.CopiedFrom(), db_);
  EXPECT_EQ(second.GetInt("LastPlayedLevel"), 11);
  second.SetInt("LastPlayedLevel", 7);
  EXPECT_TRUE(second.Flush());  // in memory only
  EXPECT_EQ(first.GetInt("LastPlayedLevel"), 11);
  // The second store's change and flush must not have altered a single byte of the file.
  EXPECT_TRUE(Slurp(db_) == bytes);

  first.Close();  // the lock goes with the store
  KeyValueStore third;
  EXPECT_TRUE(third.Open(db_));
  EXPECT_EQ(third.GetInt("LastPlayedLevel"), 11);
  EXPECT_EQ(third.LastOpenError(), KeyValueStore::OpenError::None);
}

TEST_F(KeyValueStoreTest, AResetStaysAResetAtTheNextStart) {
  MakeSavedFileWithBackup();
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(db_));
    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
  }
  // The reset has to remove the backup too. A file without values beside a backup is taken for a
  // lost save, so the next open would bring the 5 back.
  EXPECT_FALSE(fs::exists(db_ + ".backup"));
  Log::Clear();
  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("LastPlayedLevel"));
  // An empty table with no backup beside it is a normal state, so opening it logs nothing.
  EXPECT_TRUE(Log::Lines().empty());
}

#ifdef __linux__
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsNotOpenedAndLeftAlone) {
  const struct {
    const char* name;
    void (*apply)(const std::string& folder, const std::string& db);
  } cases[] = {
      {"read-only folder", [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0555); }},
      {"read-only file", [](const std::string&, const std::string& db) { chmod(db.c_str(), 0444); }},
      {"dangling link",
       [](const std::string& folder, const std::string& db) {
         // The save has to go first, because a link cannot be created under a name that is taken.
         // The link's target lies in a folder that does not exist.
         RemoveWithSideFilesForTest(db);
         fs::create_symlink(folder + "/gone/save.db", db);
       }},
  };
  // mkdtemp makes the folder accessible to its owner alone, so the user the child switches to
  // could not even enter it.
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_ + "/" + c.name;
    fs::create_directories(folder);
    db_ = folder + "/save.db";
    MakeSavedFileWithBackup();
    // Runs before the hand-over, so that GiveToUser also covers a link the case has made.
    c.apply(folder, db_);
    GiveToUser(folder);
    const std::string before = Slurp(db_);
    const std::string db = db_;
    int code = RunAsUser([&] {
      // The child has its own copy of the log, so messages must be searched there. The exit code
      // tells which check failed.
      Log::SetEcho(false);
      KeyValueStore store;
      if (store.Open(db)) return 1;
      if (store.IsOpen()) return 2;
      if (!FindLog(LogLevel::Error, "could not be opened") && !FindLog(LogLevel::Error, "could not be moved aside"))
        return 3;
      return 0;
    });
    EXPECT_EQ(code, 0);
    // Gives the owner write access back. Without it an ordinary user could not delete the folder's
    // files in TearDown.
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(Slurp(db_) == before);
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}
#endif

#ifdef __linux__
// Files the store may not write but which hold progress: a copy in memory
// plays on from the best that can be read (the file itself, else the backup),
// and nothing on disk changes.
TEST_F(KeyValueStoreTest, ACopyPlaysOnFromTheBestReadableProgress) {
  const struct {
    const char* name;
    void (*apply)(const std::string& folder, const std::string& db);
    const char* from;  // "" the file itself, else the suffix of the backup read
    int level;
  } cases[] = {
      {"read-only file", [](const std::string&, const std::string& db) { chmod(db.c_str(), 0444); }, "", 6},
      {"read-only folder", [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0555); }, "", 6},
      {"dangling link",
       [](const std::string& folder, const std::string& db) {
         RemoveWithSideFilesForTest(db);
         fs::create_symlink(folder + "/gone/save.db", db);
       },
       ".backup", 5},
      {"named pipe",
       [](const std::string&, const std::string& db) {
         // mkfifo fails on an existing name, so the save is removed first. A pipe is no file to
         // read progress from, and the copy must come from the backup.
         RemoveWithSideFilesForTest(db);
         mkfifo(db.c_str(), 0644);
       },
       ".backup", 5},
      {"damaged in a read-only folder",
       [](const std::string& folder, const std::string& db) {
         WriteBytes(db, std::string(8192, '\x13'));
         // With the folder closed to writing, the damaged file cannot be moved aside, so the copy
         // has to pass over it where it stands.
         chmod(folder.c_str(), 0555);
       },
       ".backup", 5},
      {"damaged with its backup in a read-only folder",
       [](const std::string& folder, const std::string& db) {
         WriteBytes(db, std::string(8192, '\x13'));
         WriteBytes(db + ".backup", std::string(8192, '\x14'));
         chmod(folder.c_str(), 0555);
       },
       ".backup.previous", 4},
  };
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_ + "/" + c.name;
    fs::create_directories(folder);
    const std::string db = folder + "/save.db";
    {
      double now = 0;
      KeyValueStore store;
      store.SetClock([&] { return now; });
      ASSERT_TRUE(store.Open(db));
      // Leaves three different levels behind: 6 in the save, 5 in the backup and 4 in the previous
      // one, so the level read shows which file was used. The clock moves one second a round, so
      // the flush of 6 does not trigger a paced backup.
      for (int level : {4, 5, 6}) {
        store.SetInt("LastPlayedLevel", level);
        ASSERT_TRUE(store.Flush());
        if (level < 6) ASSERT_TRUE(store.BackUpNow());  // backup 5, previous 4
        now += 1;
      }
    }
    c.apply(folder, db);
    GiveToUser(folder);
    std::map<std::string, std::string> before;
    // Only regular files are read. Opening the named pipe would wait for a writer that never
    // comes, and the dangling link has no contents.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) before[entry.path().string()] = Slurp(entry.path().string());
    const std::string expectedFrom = db + c.from;
    int code = RunAsUser([&] {
      Log::SetEcho(false);
      KeyValueStore store;
      if (store.Open(db)) return 1;
      if (!store.OpenCopy(db) || !store.IsInMemory()) return 2;
      if (store.CopiedFrom() != expectedFrom) return 3;
      if (store.GetInt("LastPlayedLevel") != c.level) return 4;
      // The copy accepts changes and a flush, but the comparison of all files below shows that
      // none of it reaches the disk.
      store.SetInt("LastPlayedLevel", 9);
      if (!store.Flush()) return 5;
      return 0;
    });
    EXPECT_EQ(code, 0);
    chmod(folder.c_str(), 0755);
    for (const auto& [path, bytes] : before) EXPECT_TRUE(Slurp(path) == bytes) << path;
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

// A backup that can be neither restored nor moved aside may be the only copy
// of the progress: this run never writes over it, however long it plays.
TEST_F(KeyValueStoreTest, ABackupThatCanNeitherBeRestoredNorMovedAsideStaysByteIdentical) {
  // A name so long that the store's own ".damaged-<time>" name still fits in a
  // folder entry but its backup's does not: the backup cannot be moved aside.
  db_ = dir_ + "/" + std::string(225, 's') + ".db";
  // Linux allows 255 bytes per name. The save's name has 228, and ".damaged-" brings it to 237,
  // leaving 18 for the time. The backup's name is 7 longer, leaving only 11, which is too few.
  MakeSavedFileWithBackup();
  WriteBytes(db_, std::string(8192, '\x13'));             // the store damaged
  WriteBytes(db_ + ".backup", std::string(8192, '\x14'));  // its backup unusable
  const std::string backupBytes = Slurp(db_ + ".backup");
  double now = 0;
  KeyValueStore store;
  store.SetClock([&] { return now; });
  ASSERT_TRUE(store.Open(db_));
  EXPECT_FALSE(store.HasKey("LastPlayedLevel"));
  const LogLine* warning = FindLog(LogLevel::Warning, "the backup was unusable too");
  ASSERT_NE(warning, nullptr);
  // The message may not claim a move that did not happen.
  EXPECT_EQ(warning->text.find("moved aside to " + db_ + ".backup"), std::string::npos) << warning->text;
  for (int level = 1; level <= 3; ++level) {
    store.SetInt("LastPlayedLevel", level);
    ASSERT_TRUE(store.Flush());
    // Each further flush comes two intervals after the one before, so a paced backup would be due
    // and only the protection of the old file holds it back.
    now += 2 * KeyValueStore::kBackupIntervalSeconds;  // past the backup interval every time
  }
  EXPECT_FALSE(store.BackUpNow());
  EXPECT_TRUE(Slurp(db_ + ".backup") == backupBytes);
  // Turning the unusable backup into the previous one would also count as touching it, so that
  // name must stay unused.
  EXPECT_FALSE(fs::exists(db_ + ".backup.previous"));
}
#endif

#ifdef __linux__
TEST_F(KeyValueStoreTest, KilledProcessKeepsEverythingUpToTheLastFlush) {
  // The pipe tells the parent when the child has flushed and made its later changes. Killing it
  // without that signal could hit it before the flush.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Child: no gtest assertions here, and never return into the test runner.
    close(pipeFds[0]);
    KeyValueStore store;
    // K stands for a good run, O for a failed open and F for a failed flush.
    char status = 'K';
    if (!store.Open(db_)) status = 'O';
    store.SetInt("LastPlayedLevel", 7);
    store.SetFloat("Total_Play_Time", 59.0f);
    store.SetString("Profile", "local");
    if (!store.Flush()) status = 'F';
    // These three changes come after the flush: a new value, a new key and a deletion. None of
    // them may be found after the kill.
    store.SetInt("LastPlayedLevel", 8);
    store.SetInt("Levels_Completed", 1);
    store.DeleteKey("Profile");
    if (write(pipeFds[1], &status, 1) != 1) _exit(2);
    // Waits here for the kill, so the store is neither closed nor destroyed in an orderly way.
    for (;;) pause();
    _exit(0);
  }
  // The parent must close its own writing end. Otherwise the read below would hang if the child
  // died without writing, since the pipe would never report its end.
  close(pipeFds[1]);
  char status = 0;
  ASSERT_EQ(read(pipeFds[0], &status, 1), 1);
  close(pipeFds[0]);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  int waitStatus = 0;
  // Waiting for the child makes sure it is gone, and its hold on the file with it, before the file
  // is opened again.
  ASSERT_EQ(waitpid(pid, &waitStatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(waitStatus));
  EXPECT_EQ(WTERMSIG(waitStatus), SIGKILL);
  // Checked only after the child has been collected, so a bad status does not leave a paused
  // process behind.
  ASSERT_EQ(status, 'K');

  KeyValueStore store;
  ASSERT_TRUE(store.Open(db_));
  EXPECT_EQ(store.GetInt("LastPlayedLevel"), 7);
  EXPECT_EQ(store.GetFloat("Total_Play_Time"), 59.0f);
  EXPECT_EQ(store.GetString("Profile"), "local");
  EXPECT_FALSE(store.HasKey("Levels_Completed"));
  // What a killed process leaves behind must not be mistaken for damage: nothing is moved aside
  // and no warning is logged.
  EXPECT_TRUE(FilesStartingWith("save.db.damaged-").empty());
  EXPECT_EQ(FindLog(LogLevel::Warning, "damaged"), nullptr);
}
#endif

}  // namespace
