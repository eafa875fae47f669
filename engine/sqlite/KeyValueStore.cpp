// KeyValueStore on SQLite 3: the only file that sees sqlite3.h. The on-disk
// format, backup and damage handling are described at the top of
// engine/KeyValueStore.h.
#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include "engine/sqlite/Statement.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// The value column has no declared type, so SQLite keeps each value as it was bound: a float of
// 3.0 stays real and passes the CHECK instead of turning into an integer.
const char* const kCreateSchema =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value NOT NULL,"
    " CHECK ((type = 'int' AND typeof(value) = 'integer')"
    "     OR (type = 'float' AND typeof(value) = 'real')"
    "     OR (type = 'text' AND typeof(value) = 'text'))"
    ") WITHOUT ROWID";

using Value = std::variant<int, float, std::string>;
// Indexed by Value::index(), so the order must match the variant's alternatives. The same words
// appear in the table's CHECK and in Load.
const char* const kTypeNames[] = {"int", "float", "text"};

using engine::sqlite::Statement;

// The length comes from SQLite, so text with zero bytes inside survives whole. The text is fetched
// before its byte count because fetching may convert the value; NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Empty: the file holds no values (new, 0 bytes, or its journal lost) while
// the caller asked to hear of that before anything is written.
enum class OpenResult { Ok, Damaged, Failed, Empty };

// Not-a-database and corruption mean the file is bad; busy, full disk or I/O
// trouble may pass, so the file is left alone.
OpenResult Classify(int rc, bool fileExisted) {
  // The low byte is the primary code, so extended codes fall in with their family: 267 & 0xff is
  // 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return OpenResult::Damaged;
    // A path that was not there before the open cannot be a damaged file, so that case is a plain
    // failure, such as a folder that refuses new files.
    case SQLITE_CANTOPEN: return fileExisted ? OpenResult::Damaged : OpenResult::Failed;
    default: return OpenResult::Failed;
  }
}

bool Exists(const std::string& path) {
  // With an error code passed in, a path that cannot be examined counts as absent instead of
  // throwing.
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  char text[32] = "unknown-time";
  // Digits and one dash, 15 characters in all, fit the buffer and are valid in file names. The
  // preset text stays if the local time cannot be had.
  if (const std::tm* t = std::localtime(&now)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", t);
  return text;
}

// SQLite finds these by adding the suffix to the database's name, so they have to be moved or
// removed together with it.
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames path (and its side files) to "<path>.damaged-<time>"; "" on failure.
std::string MoveAside(const std::string& path) {
  std::string aside = path + ".damaged-" + Timestamp();
  // A second file set aside within the same second gets "-2", the next "-3", so an earlier one is
  // not replaced.
  for (int n = 2; Exists(aside); ++n) aside = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  // The main file goes first: if it cannot be moved, its side files are still beside it and the
  // pair stays usable. A side file that fails to move later is only logged.
  if (ec) {
    Log::Error("Save data: could not move " + path + " aside: " + ec.message());
    return "";
  }
  for (const char* side : kSideFiles) {
    if (!Exists(path + side)) continue;
    fs::rename(path + side, aside + side, ec);
    if (ec) Log::Warning("Save data: could not move " + path + side + " aside: " + ec.message());
  }
  return aside;
}

void RemoveWithSideFiles(const std::string& path) {
  // Errors are ignored, and a file that is already gone is not an error.
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* side : kSideFiles) fs::remove(path + side, ec);
}

double SteadySeconds() {
  using namespace std::chrono;
  // A steady clock does not jump when the system time is changed, so the backup interval stays
  // true.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct KeyValueStore::Impl {
  // Null means closed; IsOpen and Flush go by this.
  sqlite3* db = nullptr;
  std::string path;
  bool inMemory = false;
  // The working copy of the whole table. Getters and setters use this map alone, and SQLite is
  // written when Flush runs.
  std::map<std::string, Value> values;
  // Holds names, not values: WriteDirty looks each one up in values, and a name missing there
  // means the row is to be deleted.
  std::set<std::string> dirty;  // set or deleted since the last flush
  bool clearAll = false;        // DeleteAll() since the last flush
  std::function<double()> clock = SteadySeconds;
  // Empty means no backup has been tried since opening, so the next flush that gets to MaybeBackup
  // makes one.
  std::optional<double> lastBackup;
  // Negative means off. See WriteDirty for how the count is used.
  int failAfterWrites = -1;
  // Started on defaults beside a backup it could not use: that backup may be
  // the only copy of the progress, so this run never replaces it.
  bool keepBackup = false;

  // SQLite leaves the handle null after an open when it could not allocate one.
  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  void CloseDb() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  OpenResult OpenDb(const std::string& file, bool memory, std::string& reason, bool refuseEmpty = false) {
    // Has to be asked before the open, which creates a missing file.
    bool existed = !memory && Exists(file);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult result;
    if (rc == SQLITE_OK && !memory && sqlite3_db_readonly(db, "main") == 1) {
      // SQLite falls back to reading a file it may not write; saving would then fail at every flush.
      reason = "the file cannot be written";
      result = OpenResult::Failed;
    } else if (rc == SQLITE_OK) {
      result = Check(memory, reason, refuseEmpty);
    } else {
      reason = Error();
      result = Classify(rc, existed);
    }
    // A failed open can still hand back a handle that needs closing, and Load may have stopped
    // halfway, so both the handle and the values read so far are dropped.
    if (result != OpenResult::Ok) {
      CloseDb();
      values.clear();
    }
    return result;
  }

  // Integrity, schema and every value are checked before anything is written,
  // so a damaged file is moved aside exactly as it was found.
  OpenResult Check(bool memory, std::string& reason, bool refuseEmpty) {
    // Waits up to two seconds for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(db, 2000);
    // Closing must not checkpoint a rejected file's journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto fail = [&](int rc, const std::string& what) {
      reason = what + ": " + Error();
      return Classify(rc, true);
    };
    {
      // A sound database gives a single row saying "ok"; otherwise the first row describes a
      // problem. A 0-byte file passes too, as an empty database.
      Statement check(db, "PRAGMA quick_check");
      if (!check.Ok()) return fail(sqlite3_errcode(db), "integrity check");
      int rc = sqlite3_step(*check);
      if (rc != SQLITE_ROW) return fail(rc, "integrity check");
      std::string verdict = ColumnText(*check, 0);
      // Keeps a verdict of several lines on one line of the log.
      for (char& c : verdict)
        if (c == '\n') c = ' ';
      if (verdict != "ok") {
        reason = "integrity check failed: " + verdict;
        return OpenResult::Damaged;
      }
    }
    bool fresh = false;
    if (OpenResult r = CheckSchema(fresh, reason); r != OpenResult::Ok) return r;
    if (!fresh)
      if (OpenResult r = Load(reason); r != OpenResult::Ok) return r;
    // This comes before the journal mode and the table are written, so Open can still discard or
    // set aside the file as it was.
    if (refuseEmpty && values.empty()) {
      reason = fresh ? "it holds no saved values" : "its table is empty";
      return OpenResult::Empty;
    }
    if (!memory) {
      Statement wal(db, "PRAGMA journal_mode=WAL");
      if (!wal.Ok() || sqlite3_step(*wal) != SQLITE_ROW) return fail(sqlite3_errcode(db), "journal mode");
      std::string mode = ColumnText(*wal, 0);
      if (mode != "wal") Log::Warning("Save data: write-ahead journal unavailable, using '" + mode + "'");
    }
    // In write-ahead mode this syncs the journal at each commit, so a finished flush should
    // outlast a power cut.
    if (int rc = Exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) return fail(rc, "synchronous");
    if (fresh)
      if (OpenResult r = CreateSchema(reason); r != OpenResult::Ok) return r;
    // The file is accepted, so closing may again fold the journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
  }

  // Ok with fresh set for an empty file that still needs its table.
  OpenResult CheckSchema(bool& fresh, std::string& reason) {
    auto fail = [&](int rc, const std::string& what) {
      reason = what + ": " + Error();
      return Classify(rc, true);
    };
    int version = 0;
    {
      Statement get(db, "PRAGMA user_version");
      if (!get.Ok() || sqlite3_step(*get) != SQLITE_ROW) return fail(sqlite3_errcode(db), "schema version");
      version = sqlite3_column_int(*get, 0);
    }
    if (version == kSchemaVersion) return OpenResult::Ok;
    // Version 0 is SQLite's default for a file nobody has stamped. It counts as new if it has no
    // tables at all; any other version is rejected, newer ones included.
    if (version != 0) {
      reason = "schema version " + std::to_string(version) + ", expected " + std::to_string(kSchemaVersion);
      return OpenResult::Damaged;
    }
    Statement count(db, "SELECT count(*) FROM sqlite_master");
    if (!count.Ok() || sqlite3_step(*count) != SQLITE_ROW) return fail(sqlite3_errcode(db), "schema");
    if (sqlite3_column_int(*count, 0) != 0) {
      reason = "unknown tables and no schema version";
      return OpenResult::Damaged;
    }
    fresh = true;
    return OpenResult::Ok;
  }

  OpenResult CreateSchema(std::string& reason) {
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(kCreateSchema);
    // The stamp is part of the same transaction as the table. A table without it would be taken
    // for an unknown schema at the next open and rejected. The literal must stay equal to
    // kSchemaVersion, or new files would be refused later.
    if (rc == SQLITE_OK) rc = Exec("PRAGMA user_version=1");
    if (rc == SQLITE_OK) rc = Exec("COMMIT");
    if (rc == SQLITE_OK) return OpenResult::Ok;
    // The message is read before the rollback, which would replace it.
    reason = std::string("creating the table: ") + Error();
    Exec("ROLLBACK");
    return OpenResult::Failed;
  }

  OpenResult Load(std::string& reason) {
    values.clear();
    Statement select(db, "SELECT key, type, value FROM kv");
    if (!select.Ok()) {
      reason = std::string("wrong schema: ") + Error();
      return OpenResult::Damaged;
    }
    int rc;
    while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
      std::string key = ColumnText(*select, 0);
      std::string type = ColumnText(*select, 1);
      int storage = sqlite3_column_type(*select, 2);
      // The type name and the storage class must agree; one row where they do not rejects the
      // whole file, so values are not silently lost.
      if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(*select, 2);
        // SQLite integers have 64 bits: 2147483648 would not survive the cast to int, so it is
        // treated as damage.
        if (v < INT_MIN || v > INT_MAX) {
          reason = "integer out of range under key '" + key + "'";
          return OpenResult::Damaged;
        }
        values[key] = static_cast<int>(v);
      } else if (type == "float" && storage == SQLITE_FLOAT) {
        values[key] = static_cast<float>(sqlite3_column_double(*select, 2));
      } else if (type == "text" && storage == SQLITE_TEXT) {
        values[key] = ColumnText(*select, 2);
      } else {
        reason = "bad value of type '" + type + "' under key '" + key + "'";
        return OpenResult::Damaged;
      }
    }
    if (rc != SQLITE_DONE) {
      reason = "reading values: " + Error();
      return Classify(rc, true);
    }
    return OpenResult::Ok;
  }

  // Every dirty key in one transaction; on any error nothing is written.
  bool WriteDirty(std::string& reason) {
    // Takes the write lock at once, so a busy database shows up here, before any row is changed.
    if (int rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
      reason = Error();
      return false;
    }
    bool ok = true;
    int writes = 0;
    auto wrote = [&]() {
      // A count of 1 lets the first write through (1 > 1 is false) and fails the second (2 > 1); 0
      // fails the first. The clearing DELETE counts as one write.
      if (failAfterWrites >= 0 && ++writes > failAfterWrites) {
        reason = "injected failure";
        return false;
      }
      return true;
    };
    // The table is emptied first, so keys set after DeleteAll are inserted afterwards and survive.
    if (clearAll) ok = Exec("DELETE FROM kv") == SQLITE_OK && wrote();
    Statement put(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)");
    Statement erase(db, "DELETE FROM kv WHERE key = ?1");
    ok = ok && put.Ok() && erase.Ok();
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
      const std::string& key = *it;
      auto found = values.find(key);
      sqlite3_stmt* s = found == values.end() ? *erase : *put;
      // A statement that has been stepped must be reset before it can take new bindings. The
      // cleared bindings keep the last key's value from carrying over.
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (found != values.end()) {
        const Value& v = found->second;
        // The names are string literals that outlive the statement, so SQLite need not copy them,
        // unlike the key and text values.
        sqlite3_bind_text(s, 2, kTypeNames[v.index()], -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int(s, 3, *i);
        if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(s, 3, *f);
        if (const std::string* t = std::get_if<std::string>(&v))
          sqlite3_bind_text(s, 3, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(s) == SQLITE_DONE && wrote();
    }
    // Switched off whether or not it fired, so an injected failure spoils at most one transaction.
    failAfterWrites = -1;
    if (ok) ok = Exec("COMMIT") == SQLITE_OK;
    if (!ok) {
      // An injected failure has set its own reason. SQLite's message has to be taken before
      // ROLLBACK overwrites it.
      if (reason.empty()) reason = Error();
      Exec("ROLLBACK");
    }
    return ok;
  }

  // Copies the journal into the main file and empties it, so the main file
  // alone holds every committed value: losing the -wal then loses nothing.
  void Checkpoint() {
    if (inMemory) return;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // The transaction is already committed, so this does not make the flush fail.
    if (rc != SQLITE_OK) Log::Warning("Save data: checkpoint failed (" + Error() + "); the values stay in the journal");
  }

  // Online backup into a temp file, renamed over the last good one.
  void MaybeBackup() {
    if (inMemory || keepBackup) return;
    double now = clock();
    if (lastBackup && now - *lastBackup < kBackupIntervalSeconds) return;
    // Set before the attempt, so a backup that fails also waits a full interval instead of being
    // retried at every flush.
    lastBackup = now;
    const std::string temp = path + ".backup.tmp";
    // An interrupted run may have left a half-written copy here.
    RemoveWithSideFiles(temp);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db, "main");
      if (backup) {
        // -1 copies all pages in one step, and success is SQLITE_DONE rather than SQLITE_OK.
        // Below, DONE hands over to the result of finish, OK would mean pages are left and becomes
        // an error, and other codes are kept.
        rc = sqlite3_backup_step(backup, -1);
        int finish = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? finish : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
      } else {
        rc = sqlite3_errcode(dest);
      }
    }
    // Copied into a string now, because the message belongs to the handle closed on the next line.
    std::string error = rc == SQLITE_OK ? "" : (dest ? sqlite3_errmsg(dest) : "out of memory");
    sqlite3_close(dest);
    std::error_code ec;
    // The last good backup stays in place until a complete, closed copy takes its name.
    if (rc == SQLITE_OK) fs::rename(temp, path + ".backup", ec);
    if (rc != SQLITE_OK || ec) {
      Log::Warning("Save data: backup failed: " + (ec ? ec.message() : error));
      RemoveWithSideFiles(temp);
    }
  }

  template <typename T>
  void Set(const std::string& key, T value) {
    auto found = values.find(key);
    // A change of type is allowed but logged, since a getter for the old type will return its
    // default from then on.
    if (found != values.end() && !std::holds_alternative<T>(found->second))
      Log::Warning("Save data: key '" + key + "' changes type from " + kTypeNames[found->second.index()] +
                   " to " + kTypeNames[Value(value).index()]);
    values[key] = std::move(value);
    dirty.insert(key);
  }

  template <typename T>
  T Get(const std::string& key, const T& def) const {
    auto found = values.find(key);
    if (found == values.end()) return def;
    // There is no conversion: a key holding the int 5 read with GetFloat gives the default.
    const T* v = std::get_if<T>(&found->second);
    return v ? *v : def;
  }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}
// Changes that were not flushed are lost, as Close does not save them.
KeyValueStore::~KeyValueStore() { Close(); }

// False leaves the store closed. True may also mean a restored backup or a fresh start on defaults
// after damage, which the log tells apart.
bool KeyValueStore::Open(const std::string& dbPath) {
  Close();
  if (dbPath.empty()) {
    Log::Error("Save data: no database path given");
    return false;
  }
  std::error_code ec;
  fs::path parent = fs::path(dbPath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::Error("Save data: could not create folder " + parent.string() + ": " + ec.message());
    return false;
  }
  Impl& m = *impl_;
  m.lastBackup.reset();
  m.keepBackup = false;
  const std::string backup = dbPath + ".backup";
  // Both are read before OpenDb, which creates a missing database file and would make it look as
  // if it had existed.
  const bool hadBackup = Exists(backup);
  const bool existed = Exists(dbPath);
  std::string reason;
  // With a backup beside it, a file with no values is not taken as a new
  // install: the backup holds the progress (a 0-byte file, a lost journal).
  OpenResult result = m.OpenDb(dbPath, false, reason, hadBackup);
  if (result == OpenResult::Damaged || result == OpenResult::Empty) {
    std::string what = "Save data at " + dbPath;
    if (result == OpenResult::Damaged) what += " was damaged (" + reason + ")";
    else if (existed) what += " held no saved values (" + reason + ")";
    else what += " was missing";
    std::string aside;
    if (existed || result == OpenResult::Damaged) {
      // If the bad file cannot be moved, opening stops here rather than starting over on top of
      // it.
      aside = MoveAside(dbPath);
      if (aside.empty()) {
        Log::Error(what + " and could not be moved aside; progress will not be saved");
        return false;
      }
    } else {
      std::error_code removeError;
      fs::remove(dbPath, removeError);  // the empty file the open just made
    }
    const std::string asideNote = aside.empty() ? "" : "; moved it aside to " + aside;
    std::string note = "; no backup to restore, starting with defaults";
    if (hadBackup) {
      const std::string restoring = dbPath + ".restore.tmp";
      // Copied under another name first, so a crash halfway leaves no partial file at dbPath. The
      // backup itself is not touched, and the next start finds the database missing and tries
      // again.
      fs::copy_file(backup, restoring, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(restoring, dbPath, ec);
      std::string backupReason = ec ? ec.message() : "";
      // Opened without refuseEmpty, so a backup with a valid but empty table is accepted.
      if (!ec && m.OpenDb(dbPath, false, backupReason) == OpenResult::Ok) {
        Log::Warning(what + asideNote + " and restored the last backup " + backup);
        m.path = dbPath;
        return true;
      }
      RemoveWithSideFiles(restoring);
      // The restored copy failed its checks, so it goes, and the fresh start below gets a new
      // file.
      RemoveWithSideFiles(dbPath);
      const std::string backupAside = MoveAside(backup);
      note = "; the backup was unusable too (" + backupReason +
             (backupAside.empty() ? "" : ", moved aside to " + backupAside) + "), starting with defaults";
    }
    Log::Warning(what + asideNote + note);
    // This time a file without values is what is wanted, so refuseEmpty is left off and the table
    // is created.
    result = m.OpenDb(dbPath, false, reason);
    // A backup that could be neither restored nor moved aside is never overwritten by this run.
    m.keepBackup = Exists(backup);
  }
  // Also reached when the first open merely failed, for example on a lock or an I/O error; the
  // file has then been left where it is.
  if (result != OpenResult::Ok) {
    Log::Error("Save data at " + dbPath + " could not be opened (" + reason + "); progress will not be saved");
    return false;
  }
  m.path = dbPath;
  return true;
}

bool KeyValueStore::OpenInMemory() {
  Close();
  std::string reason;
  if (impl_->OpenDb(":memory:", true, reason) != OpenResult::Ok) {
    Log::Error("Save data: could not open an in-memory store (" + reason + ")");
    return false;
  }
  // Set once the open has succeeded. Checkpoint and MaybeBackup skip such a store, which has no
  // file.
  impl_->inMemory = true;
  return true;
}

// Discards unflushed changes, so call Flush first to keep them. The clock and a pending injected
// failure stay set.
void KeyValueStore::Close() {
  Impl& m = *impl_;
  m.CloseDb();
  m.path.clear();
  m.inMemory = false;
  m.values.clear();
  m.dirty.clear();
  m.clearAll = false;
}

bool KeyValueStore::IsOpen() const { return impl_->db != nullptr; }
bool KeyValueStore::IsInMemory() const { return impl_->inMemory; }
const std::string& KeyValueStore::Path() const { return impl_->path; }

int KeyValueStore::GetInt(const std::string& key, int def) const { return impl_->Get(key, def); }
float KeyValueStore::GetFloat(const std::string& key, float def) const { return impl_->Get(key, def); }
std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  return impl_->Get(key, def);
}
void KeyValueStore::SetInt(const std::string& key, int value) { impl_->Set(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, which the table refuses, so a single NaN would fail every flush
  // that included it.
  if (std::isnan(value)) {
    Log::Warning("Save data: refused NaN for key '" + key + "'");
    return;
  }
  impl_->Set(key, value);
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) { impl_->Set(key, value); }
bool KeyValueStore::HasKey(const std::string& key) const { return impl_->values.count(key) != 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  // A key that was not there leaves nothing to write. One set and deleted between two flushes
  // costs a DELETE that matches no row.
  if (impl_->values.erase(key) != 0) impl_->dirty.insert(key);
}

void KeyValueStore::DeleteAll() {
  impl_->values.clear();
  // The earlier changes no longer matter because the whole table will be emptied; keys set from
  // here on are collected anew.
  impl_->dirty.clear();
  impl_->clearAll = true;
}

bool KeyValueStore::Flush() {
  Impl& m = *impl_;
  if (!m.db) {
    Log::Warning("Save data: flush with no open store; nothing saved");
    return false;
  }
  if (m.dirty.empty() && !m.clearAll) return true;
  std::string reason;
  if (!m.WriteDirty(reason)) {
    Log::Warning("Save data: flush failed (" + reason + "); changes kept for the next flush");
    return false;
  }
  // Forgotten only after the commit, so a failed flush leaves both dirty and clearAll for the next
  // try.
  m.dirty.clear();
  m.Checkpoint();
  // An in-memory store has an empty path, so without the second test the removal would aim at a
  // file named ".backup" in the working directory.
  if (m.clearAll && !m.inMemory) {
    // A deliberate reset: the old backup must not bring the progress back at the next start.
    m.clearAll = false;
    std::error_code ec;
    fs::remove(m.path + ".backup", ec);
    return true;
  }
  m.clearAll = false;
  // Runs after the commit and the checkpoint, so the copy holds what was just saved. Its failure
  // is logged and the flush still succeeds.
  m.MaybeBackup();
  return true;
}

bool KeyValueStore::HasUnflushedChanges() const { return !impl_->dirty.empty() || impl_->clearAll; }

void KeyValueStore::SetClock(std::function<double()> secondsNow) {
  impl_->clock = secondsNow ? std::move(secondsNow) : SteadySeconds;
  // A time taken from the old clock cannot be compared with the new one, so the next backup is due
  // at once.
  impl_->lastBackup.reset();
}

void KeyValueStore::FailNextFlushAfterWritesForTest(int writes) { impl_->failAfterWrites = writes; }

}  // namespace engine
