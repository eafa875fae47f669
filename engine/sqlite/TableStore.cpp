// TableStore on SQLite 3. The format is described at the top of engine/TableStore.h.
#include "engine/TableStore.h"

#include <sqlite3.h>

#include "engine/sqlite/Statement.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

using engine::sqlite::Statement;

// Names are spliced into SQL, so only plain identifiers are taken.
bool IsIdentifier(const std::string& s) {
  // A name needs a letter or underscore first, then letters, digits or underscores, 64 characters
  // at most. Quotes, spaces and semicolons cannot get through, which matters because SQLite can
  // bind values but not table or column names.
  if (s.empty() || s.size() > 64) return false;
  if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  // SQLite reserves names that begin with sqlite_. Searching backwards from position 0 tests only
  // the start, so sqlite_x is refused and my_sqlite_x is taken.
  return s.rfind("sqlite_", 0) != 0;
}

const char* SqlType(TableColumn::Type t) {
  switch (t) {
    case TableColumn::Type::Integer: return "INTEGER";
    case TableColumn::Type::Real: return "REAL";
    case TableColumn::Type::Text: return "TEXT";
  }
  return "TEXT";
}

// Parameter indexes count from 1. A cell that holds none of the three value types is bound as
// NULL. SQLITE_TRANSIENT makes SQLite copy the text, so the cell need not outlive the call.
void Bind(sqlite3_stmt* s, int index, const TableCell& c) {
  if (const long long* i = std::get_if<long long>(&c))
    sqlite3_bind_int64(s, index, *i);
  else if (const double* d = std::get_if<double>(&c))
    sqlite3_bind_double(s, index, *d);
  else if (const std::string* t = std::get_if<std::string>(&c))
    sqlite3_bind_text(s, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(s, index);
}

// The reverse of Bind, but with index counted from 0. NULL and blobs come back as an empty cell.
// The type is that of the stored value, which can differ from what was bound: SQLite turns an
// integer put into a REAL column into a real.
TableCell Column(sqlite3_stmt* s, int index) {
  switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(s, index));
    case SQLITE_FLOAT: return sqlite3_column_double(s, index);
    case SQLITE_TEXT: {
      // The text is fetched before the byte count, so that the count belongs to the UTF-8 form
      // just returned.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
      return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, index)));
    }
    default: return std::monostate{};
  }
}

// A defined table with the SQL that DefineTable builds once for it. put takes a full row in column
// order, remove takes only the keyCount key cells.
struct Table {
  std::vector<TableColumn> columns;
  std::string put, remove, select, clear;
  size_t keyCount = 0;
};

}  // namespace

struct TableStore::Impl {
  sqlite3* db = nullptr;
  bool inMemory = false;
  std::map<std::string, Table> tables;
  // Rows the next transaction may write before it is made to fail; -1 sets no limit.
  int failAfterRows = -1;

  std::string Error() const { return db ? sqlite3_errmsg(db) : "not open"; }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // Any open connection is dropped first, so a failed open leaves the store closed rather than on
  // the old database. SQLite usually hands back a handle even on failure, so the message is read
  // from it before Close frees it.
  bool OpenFile(const std::string& file, int flags) {
    Close();
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      Log::Error("Save data tables: cannot open " + file + ": " + Error());
      Close();
      return false;
    }
    // Waits up to 2000 ms for another connection's lock before a call gives up as busy.
    sqlite3_busy_timeout(db, 2000);
    Exec("PRAGMA synchronous=FULL");
    return true;
  }

  void Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
    // Definitions go with the connection, so DefineTable has to run again after each open.
    tables.clear();
    inMemory = false;
  }

  // The pointer refers into the map and stays valid until Close clears it.
  const Table* Find(const std::string& name, const char* what) const {
    auto it = tables.find(name);
    if (db && it != tables.end()) return &it->second;
    Log::Warning(std::string("Save data tables: ") + what + " on unknown table '" + name + "'");
    return nullptr;
  }

  // Runs write(statement-maker) inside BEGIN IMMEDIATE ... COMMIT; rolls back on any failure.
  template <class F>
  bool Transaction(const std::string& what, F&& body) {
    // IMMEDIATE takes the write lock at the start, so a database locked by another writer shows up
    // here, before the body has changed anything.
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      Log::Warning("Save data tables: " + what + ": " + Error());
      return false;
    }
    int rows = 0;
    // The body calls this after each row. With failAfterRows at 2, the first two calls pass and
    // the third returns false, which rolls back all three rows.
    auto countRow = [&]() { return !(failAfterRows >= 0 && ++rows > failAfterRows); };
    bool ok = body(countRow);
    // The limit is spent once a body has run, whatever its result.
    failAfterRows = -1;
    if (ok) ok = Exec("COMMIT") == SQLITE_OK;
    if (!ok) {
      // The message is read before ROLLBACK, which would replace it. A COMMIT that fails can leave
      // the transaction open, so that case is rolled back too.
      Log::Warning("Save data tables: " + what + " failed: " + Error());
      Exec("ROLLBACK");
    }
    return ok;
  }

  // Runs one statement that returns no rows, with cell i bound to parameter i + 1. The statement
  // is finalized on return, so none is pending when Transaction commits or Close runs.
  bool Step(const std::string& sql, const TableRow& cells) {
    Statement s(db, sql);
    if (!s.Ok()) return false;
    for (size_t i = 0; i < cells.size(); ++i) Bind(*s, static_cast<int>(i + 1), cells[i]);
    return sqlite3_step(*s) == SQLITE_DONE;
  }
};

TableStore::TableStore() : impl_(std::make_unique<Impl>()) {}
// Impl has no destructor that closes its connection, so it has to happen here.
TableStore::~TableStore() { Close(); }

bool TableStore::Open(const std::string& dbPath) {
  std::error_code ec;
  if (dbPath.empty() || !std::filesystem::exists(dbPath, ec)) {
    Log::Error("Save data tables: no database at '" + dbPath + "'");
    Close();
    return false;
  }
  return impl_->OpenFile(dbPath, SQLITE_OPEN_READWRITE);
}

bool TableStore::OpenReadOnly(const std::string& dbPath) {
  std::error_code ec;
  if (dbPath.empty() || !std::filesystem::is_regular_file(dbPath, ec)) {
    Log::Error("Save data tables: no database at '" + dbPath + "'");
    Close();
    return false;
  }
  return impl_->OpenFile(dbPath, SQLITE_OPEN_READONLY);
}

bool TableStore::OpenInMemory() {
  if (!impl_->OpenFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
  // Set after OpenFile, because the Close inside it resets the flag.
  impl_->inMemory = true;
  return true;
}

void TableStore::Close() { impl_->Close(); }
bool TableStore::IsOpen() const { return impl_->db != nullptr; }
bool TableStore::IsInMemory() const { return impl_->db && impl_->inMemory; }

// Builds and checks the definition, creates the table if needed and registers it. For an Integer
// key id and a Text name, cols becomes "id INTEGER, name TEXT", placeholders "?1, ?2" and keyWhere
// "id = ?1".
bool TableStore::DefineTable(const std::string& name, const std::vector<TableColumn>& columns) {
  Impl& m = *impl_;
  if (!m.db) return false;
  bool names = IsIdentifier(name) && !columns.empty();
  std::string cols, keys, placeholders, keyWhere;
  size_t keyCount = 0;
  for (size_t i = 0; i < columns.size() && names; ++i) {
    const TableColumn& c = columns[i];
    names = IsIdentifier(c.name);
    cols += (i ? ", " : "") + c.name + " " + SqlType(c.type);
    placeholders += (i ? ", ?" : "?") + std::to_string(i + 1);
    if (c.key) {
      keys += (keyCount ? ", " : "") + c.name;
      keyWhere += (keyCount ? " AND " : "") + c.name + " = ?" + std::to_string(keyCount + 1);
      ++keyCount;
    }
  }
  if (!names || keyCount == 0) {
    Log::Error("Save data tables: bad definition of table '" + name + "'");
    return false;
  }
  // Key columns lead, so the key cells of a row are its first cells.
  for (size_t i = 0; i < keyCount; ++i)
    if (!columns[i].key) {
      Log::Error("Save data tables: key columns of '" + name + "' must come first");
      return false;
    }
  std::string create = "CREATE TABLE IF NOT EXISTS " + name + " (" + cols + ", PRIMARY KEY (" + keys + "))";
  if (m.Exec(create.c_str()) != SQLITE_OK) {
    Log::Error("Save data tables: cannot create '" + name + "': " + m.Error());
    return false;
  }
  Table t;
  t.columns = columns;
  t.keyCount = keyCount;
  t.put = "INSERT OR REPLACE INTO " + name + " VALUES (" + placeholders + ")";
  t.remove = "DELETE FROM " + name + " WHERE " + keyWhere;
  t.select = "SELECT * FROM " + name + " ORDER BY " + keys;
  t.clear = "DELETE FROM " + name;
  // A table made by an older game with other columns is refused rather than misread.
  Statement probe(m.db, t.select + " LIMIT 0");
  // Preparing the query resolves the key names in its ORDER BY, and the column count must equal
  // the definition's. LIMIT 0 keeps the probe from reading rows.
  if (!probe.Ok() || sqlite3_column_count(*probe) != static_cast<int>(columns.size())) {
    Log::Error("Save data tables: table '" + name + "' on disk has other columns");
    return false;
  }
  // Registered last, so a refused definition never enters the map. Defining a name again replaces
  // its entry.
  m.tables[name] = std::move(t);
  return true;
}

// Adds the row or, if its key is already there, replaces that whole row.
bool TableStore::Put(const std::string& table, const TableRow& row) {
  Impl& m = *impl_;
  const Table* t = m.Find(table, "write");
  if (!t) return false;
  if (row.size() != t->columns.size()) {
    Log::Warning("Save data tables: a row of '" + table + "' needs " + std::to_string(t->columns.size()) + " cells");
    return false;
  }
  return m.Transaction("writing '" + table + "'", [&](auto countRow) { return m.Step(t->put, row) && countRow(); });
}

// Also succeeds when no row has the key, since the DELETE still runs to completion.
bool TableStore::Remove(const std::string& table, const TableRow& key) {
  Impl& m = *impl_;
  const Table* t = m.Find(table, "remove");
  if (!t || key.size() != t->keyCount) return false;
  return m.Transaction("removing from '" + table + "'",
                       [&](auto countRow) { return m.Step(t->remove, key) && countRow(); });
}

// Swaps the whole content in one transaction, so a failing row brings the old rows back. Row
// widths are checked before anything is deleted. An empty list empties the table, and among rows
// with the same key the last one stays.
bool TableStore::ReplaceAll(const std::string& table, const std::vector<TableRow>& rows) {
  Impl& m = *impl_;
  const Table* t = m.Find(table, "replace");
  if (!t) return false;
  for (const TableRow& r : rows)
    if (r.size() != t->columns.size()) return false;
  return m.Transaction("replacing '" + table + "'", [&](auto countRow) {
    if (!m.Step(t->clear, {})) return false;
    for (const TableRow& r : rows)
      if (!m.Step(t->put, r) || !countRow()) return false;
    return true;
  });
}

// Rows come in key order. A closed store or an undefined table gives an empty list, without the
// warning that Find logs.
std::vector<TableRow> TableStore::All(const std::string& table) const {
  std::vector<TableRow> out;
  const Impl& m = *impl_;
  auto it = m.tables.find(table);
  if (!m.db || it == m.tables.end()) return out;
  Statement s(m.db, it->second.select);
  if (!s.Ok()) return out;
  int n = sqlite3_column_count(*s);
  while (sqlite3_step(*s) == SQLITE_ROW) {
    TableRow row;
    for (int i = 0; i < n; ++i) row.push_back(Column(*s, i));
    out.push_back(std::move(row));
  }
  return out;
}

void TableStore::FailNextWriteAfterRowsForTest(int rows) { impl_->failAfterRows = rows; }

long long CellInt(const TableCell& c, long long def) {
  if (const long long* i = std::get_if<long long>(&c)) return *i;
  if (const double* d = std::get_if<double>(&c)) {
    // Reals beyond the integer range (or not finite) would overflow the cast.
    if (!std::isfinite(*d)) return def;
    // As a double this literal rounds up to 2^63, one more than LLONG_MAX, so the test must
    // include equality. Values in range lose their fraction in the cast: -2.7 gives -2.
    if (*d >= 9223372036854775807.0) return LLONG_MAX;
    if (*d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(*d);
  }
  return def;
}

double CellReal(const TableCell& c, double def) {
  if (const double* d = std::get_if<double>(&c)) return *d;
  // Beyond 2^53 a double cannot hold every integer, so large values may round.
  if (const long long* i = std::get_if<long long>(&c)) return static_cast<double>(*i);
  return def;
}

std::string CellText(const TableCell& c, const std::string& def) {
  if (const std::string* t = std::get_if<std::string>(&c)) return *t;
  return def;
}

}  // namespace engine
