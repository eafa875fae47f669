// The key-value store: typed values under text keys, kept in one SQLite file.
//
// On-disk format (written by engine/sqlite/KeyValueStore.cpp):
//   One SQLite 3 database; schema version 1 in PRAGMA user_version.
//     CREATE TABLE kv (
//       key   TEXT PRIMARY KEY NOT NULL,
//       type  TEXT NOT NULL,     -- 'int', 'float' or 'text'
//       value NOT NULL,          -- INTEGER, REAL or TEXT, matching type (CHECK)
//       ...) WITHOUT ROWID;
//   Ints are stored as INTEGER (int range), floats as REAL, text as UTF-8 TEXT.
//   journal_mode=WAL and synchronous=FULL: once Flush() returned true the values
//   survive a crash or a power loss. A flush is one BEGIN IMMEDIATE ... COMMIT,
//   then a checkpoint that empties the -wal, so the main file alone holds every
//   committed value.
//   Backup: after a successful flush, at most once a minute, and whenever the
//   game asks (BackUpNow, after each won level), the whole database is copied
//   with SQLite's online backup (committed transactions only) into
//   "<db>.backup.tmp"; the last backup is renamed to "<db>.backup.previous" and
//   the new one to "<db>.backup", so a crash mid-backup never spoils the last
//   good one and one bad copy still leaves the one before.
//   One writer: Open() holds an exclusive lock (flock) on "<db>.lock" until
//   Close(); the system drops it when the process ends. A second process
//   finds the lock taken and does not open the file (LastOpenError InUse);
//   it may read a copy of the values instead (OpenCopy) and play in memory.
//   Damage: at open, a file that is not a database, fails PRAGMA quick_check,
//   has another schema or cannot be opened is renamed to
//   "<db>.damaged-YYYYMMDD-HHMMSS" (its -wal, -shm and -journal beside it with
//   the same name plus "-wal" ...; kept, never deleted). Then "<db>.backup" is
//   copied back if there is one, else the store starts empty. Either way a
//   warning naming what happened is logged.
//   No values: a file that is missing, empty, or holds no values (its journal
//   lost) while "<db>.backup" exists is not a new install: it is moved aside
//   (a missing one just skipped) and the backup restored, with a warning. A
//   0-byte file is moved aside (and said to be empty) even with no backup.
//   Types: a value is loaded as it is stored (integer, real, text) whatever its
//   declared type; a real beyond the float range is read as the largest float,
//   so stored floats stay finite. A run
//   that starts on defaults never replaces a backup it could not use. A flush
//   after DeleteAll() removes the backup, so a reset stays a reset.
//   Read-only: a file or folder that cannot be written makes Open() fail (the
//   file is left alone) rather than fail at every flush. So does a path that is
//   not a regular file (a named pipe, a link to nowhere).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Typed integer, float and text values under text keys, kept across runs.
///
/// Every value lives in memory; readers see a Set at once. Flush() writes the
/// changes since the last flush in one transaction; a process that dies between
/// two flushes keeps everything up to the last one, never half of a flush.
/// Close() (and the destructor) writes nothing: the game picks its flush points.
///
/// Each key has one type. Reading a key with another type than the one stored
/// takes the stored value when it reads as that type (an int from a whole
/// float or a numeric text, a float from an int or a numeric text), else the
/// given default; either way one warning per key. Setting a key with another
/// type replaces the value and its type and logs a warning.
///
/// While closed (or after an Open() that failed) values still live in memory
/// but Flush() returns false, so the game runs on defaults without saving.
class KeyValueStore {
 public:
  /// Backups are made at most this often, in clock seconds.
  static constexpr double kBackupIntervalSeconds = 60.0;

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Opens (or creates, with its parent folders) the database at dbPath and
  /// loads every value. A damaged file is moved aside and the backup restored
  /// or the store started empty (see the top of this file); that still returns
  /// true. False (with an error logged) when no usable file could be had.
  bool Open(const std::string& dbPath);
  /// A store with no file at all: flushes work but reach no disk. For tests and tools.
  bool OpenInMemory();
  /// An in-memory store holding the values of dbPath, read without writing,
  /// locking or repairing anything; when the file cannot be read, those of its
  /// backup (then the previous backup); else none. For a run that may not
  /// write the file (another process holds it, it cannot be written) and for
  /// tools that only look. False only if no in-memory store can be made.
  bool OpenCopy(const std::string& dbPath);
  /// The file OpenCopy() read; empty when it found nothing readable.
  const std::string& CopiedFrom() const;
  /// Why OpenCopy() could not use the file itself ("" when it could).
  const std::string& CopyNote() const;
  /// Why the last Open() failed.
  enum class OpenError { None, InUse, Unusable };
  OpenError LastOpenError() const;
  /// Drops every value and unflushed change; writes nothing.
  void Close();
  bool IsOpen() const;
  bool IsInMemory() const;
  /// The database file; empty when closed or in memory.
  const std::string& Path() const;

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int value);
  /// NaN cannot be stored: it is refused with a warning and the key left as it was.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  /// True when the key holds a value of any type.
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  /// Removes every key (on disk at the next flush).
  void DeleteAll();

  /// Writes the changes since the last flush in one transaction, then makes a
  /// backup if the last one is a minute old. False (warning logged) when not
  /// open or the write failed; the changes are then kept for the next flush.
  bool Flush();
  /// Refreshes the backup now from what is committed (the previous backup is
  /// kept as "<db>.backup.previous"). False in memory, when closed, when this
  /// run keeps a backup it could not restore, or when the copy failed.
  bool BackUpNow();
  /// True when values were set or deleted since the last successful flush.
  bool HasUnflushedChanges() const;

  /// The clock that paces backups, in seconds (default: a steady clock).
  void SetClock(std::function<double()> secondsNow);
  /// Makes the next flush fail after this many row writes, as a full disk
  /// would. For tests of flush atomicity; one-shot.
  void FailNextFlushAfterWritesForTest(int writes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
