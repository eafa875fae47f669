// Small tables beside the key-value store, in the same SQLite file.
//
// On-disk format (written by engine/sqlite/TableStore.cpp): one table per
// DefineTable() call, created with CREATE TABLE IF NOT EXISTS in the save
// database, with the declared columns (INTEGER, REAL or TEXT) and a primary
// key made of the key columns. The key-value store owns the file's schema
// version and its damage handling, so the table store is opened only after the
// key-value store has opened (and, if need be, repaired) the same file.
//
// Every write (Put, Remove, ReplaceAll) is one transaction of its own and goes
// to disk before it returns; there is no buffering and no flush point. Values
// are always bound parameters; table and column names come from the game's
// code and are refused unless they are plain identifiers.
#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One cell: none (SQL NULL), an integer, a real or a text.
using TableCell = std::variant<std::monostate, long long, double, std::string>;
/// A row's cells in the order of the table's columns.
using TableRow = std::vector<TableCell>;

/// A column of a table.
struct TableColumn {
  enum class Type { Integer, Real, Text };
  std::string name;
  Type type = Type::Text;
  /// Part of the primary key.
  bool key = false;
};

/// Tables of rows with typed columns, kept in one SQLite file (or in memory).
class TableStore {
 public:
  TableStore();
  ~TableStore();
  TableStore(const TableStore&) = delete;
  TableStore& operator=(const TableStore&) = delete;

  /// Opens the database at dbPath (it must exist: the key-value store makes it).
  /// False with an error logged when it cannot be opened.
  bool Open(const std::string& dbPath);
  /// Opens the database at dbPath for reading only, beside a writer that may
  /// hold it (tools that list what is stored). Tables must exist already;
  /// every write fails.
  bool OpenReadOnly(const std::string& dbPath);
  /// Tables that live only as long as the store: for runs that must not save.
  bool OpenInMemory();
  void Close();
  bool IsOpen() const;
  bool IsInMemory() const;

  /// Declares a table and creates it when it is missing. A table already on
  /// disk keeps its rows. False for bad names, no key column or a failed create.
  bool DefineTable(const std::string& name, const std::vector<TableColumn>& columns);
  /// Inserts a row, or replaces the row with the same key. False (warning
  /// logged) when the table is unknown, the row has the wrong number of cells
  /// or the write failed; nothing is then written.
  bool Put(const std::string& table, const TableRow& row);
  /// Removes the row whose key cells (in column order) are key.
  bool Remove(const std::string& table, const TableRow& key);
  /// Replaces every row of the table by rows, in one transaction.
  bool ReplaceAll(const std::string& table, const std::vector<TableRow>& rows);
  /// Every row, ordered by the key columns; empty for an unknown table.
  std::vector<TableRow> All(const std::string& table) const;

  /// Makes the next write fail after this many row writes, as a full disk
  /// would. For tests of write atomicity; one-shot.
  void FailNextWriteAfterRowsForTest(int rows);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The cell as an integer (reals truncated); def for none or text.
long long CellInt(const TableCell& c, long long def = 0);
/// The cell as a real; def for none or text.
double CellReal(const TableCell& c, double def = 0);
/// The cell's text; def for none or numbers.
std::string CellText(const TableCell& c, const std::string& def = "");

}  // namespace engine
