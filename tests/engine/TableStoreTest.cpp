// Tables beside the key-value store in the same save database.
#include "engine/TableStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempPath.h"
#include "engine/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using engine::TableCell;
using engine::TableColumn;
using engine::TableRow;
using engine::TableStore;
using Type = TableColumn::Type;

// The key column has to come first, since DefineTable refuses any other place for it. Rows list
// their cells in this same order.
const std::vector<TableColumn> kScores = {
    {"board", Type::Text, true}, {"best", Type::Integer, false}, {"ratio", Type::Real, false}, {"note", Type::Text, false}};

// A fresh save database made by the key-value store, as the game makes it.
std::string FreshDb(const std::string& name) {
  // Clears what an earlier run may have left, so that old rows cannot change the counts. The error
  // code keeps the calls from throwing; a directory that could not be made shows up when the store
  // opens.
  std::string dir = UniqueTempPath("tables_" + name);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  std::string db = dir + "/kaveli.db";
  engine::KeyValueStore kv;
  EXPECT_TRUE(kv.Open(db));
  // The first test reads this value back after the tables have been written, to show that they
  // left it alone.
  kv.SetInt("LastPlayedLevel", 4);
  EXPECT_TRUE(kv.Flush());
  return db;
}

// The cells must follow the order of kScores. A row made without a note gets monostate, the empty
// cell.
TableRow Score(const std::string& board, long long best, double ratio, TableCell note = std::monostate{}) {
  return {board, best, ratio, note};
}
}  // namespace

TEST(TableStore, RowsAreWrittenAtOnceAndLiveBesideTheKeyValueStore) {
  std::string db = FreshDb("beside");
  {
    TableStore t;
    ASSERT_TRUE(t.Open(db));
    ASSERT_TRUE(t.DefineTable("scores", kScores));
    EXPECT_TRUE(t.Put("scores", Score("b", 7, 0.5, std::string("it's \"quoted\"'); DROP TABLE scores; --"))));
    EXPECT_TRUE(t.Put("scores", Score("a", 3, 1.25)));
    EXPECT_TRUE(t.Put("scores", Score("b", 9, 2.0)));  // same key: replaced
    // No flush and no close: a write is on disk when Put returns.
    TableStore reader;
    ASSERT_TRUE(reader.Open(db));
    // Each store object has to define a table before using it, even one already on disk. Defining
    // it again with the same columns succeeds and keeps the rows.
    ASSERT_TRUE(reader.DefineTable("scores", kScores));
    std::vector<TableRow> rows = reader.All("scores");
    // Three puts leave two rows, because the second "b" replaces the first one whole: its note is
    // empty again, not the quoted text. Rows come back in key order, "a" before "b", although "b"
    // was put first.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Score("a", 3, 1.25));
    EXPECT_EQ(rows[1], Score("b", 9, 2.0));
    // Remove is given the key cell alone. The reader, opened before the removal, must see it on
    // its next read.
    EXPECT_TRUE(t.Remove("scores", {std::string("a")}));
    EXPECT_EQ(reader.All("scores").size(), 1u);
  }
  // The key-value store still opens the file as its own and keeps its values.
  engine::KeyValueStore kv;
  ASSERT_TRUE(kv.Open(db));
  EXPECT_EQ(kv.GetInt("LastPlayedLevel"), 4);
  TableStore again;
  ASSERT_TRUE(again.Open(db));
  ASSERT_TRUE(again.DefineTable("scores", kScores));
  // Only "b" is left, so it is row 0, and cell 3 is its note. An empty cell must come back as
  // empty and not as empty text.
  EXPECT_EQ(again.All("scores")[0][3], TableCell(std::monostate{}));
}

TEST(TableStore, TextThatLooksLikeSqlIsStoredAsItStands) {
  TableStore t;
  ASSERT_TRUE(t.OpenInMemory());
  ASSERT_TRUE(t.DefineTable("scores", kScores));
  const std::string nasty = "x'); DROP TABLE scores; --";
  // The same text serves as key and as note, so both ways into the table are covered. If it were
  // pasted into a statement, its quote would end the string early.
  ASSERT_TRUE(t.Put("scores", Score(nasty, 1, 0, nasty)));
  std::vector<TableRow> rows = t.All("scores");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(engine::CellText(rows[0][0]), nasty);
  EXPECT_EQ(engine::CellText(rows[0][3]), nasty);
}

TEST(TableStore, AFailedReplaceLeavesEveryRowAsItWas) {
  TableStore t;
  ASSERT_TRUE(t.Open(FreshDb("atomic")));
  ASSERT_TRUE(t.DefineTable("scores", kScores));
  ASSERT_TRUE(t.ReplaceAll("scores", {Score("a", 1, 0), Score("b", 2, 0)}));
  // The next write breaks off after 1 of its 3 rows. Neither "c" nor an emptied table may remain:
  // "a" and "b" must both still be there.
  t.FailNextWriteAfterRowsForTest(1);
  EXPECT_FALSE(t.ReplaceAll("scores", {Score("c", 3, 0), Score("d", 4, 0), Score("e", 5, 0)}));
  std::vector<TableRow> rows = t.All("scores");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(engine::CellText(rows[1][0]), "b");
  // The failure is one-shot.
  EXPECT_TRUE(t.ReplaceAll("scores", {Score("c", 3, 0)}));
  EXPECT_EQ(t.All("scores").size(), 1u);
}

TEST(TableStore, RefusesBadNamesRowsAndTablesItDoesNotKnow) {
  TableStore t;
  ASSERT_TRUE(t.OpenInMemory());
  struct Case {
    const char* what;
    std::string name;
    std::vector<TableColumn> columns;
  };
  const std::vector<Case> cases = {
      {"name with a quote", "x'y", kScores},
      {"name with a space", "a b", kScores},
      {"engine's own prefix", "sqlite_x", kScores},
      {"no key", "k", {{"a", Type::Text, false}}},
      {"key not first", "k", {{"a", Type::Text, false}, {"b", Type::Text, true}}},
      {"bad column", "k", {{"a;b", Type::Text, true}}},
      {"no columns", "k", {}},
  };
  // A refusal is a false result, and the store stays usable after it: "scores" is defined on the
  // same object just below.
  for (const Case& c : cases) EXPECT_FALSE(t.DefineTable(c.name, c.columns)) << c.what;
  EXPECT_FALSE(t.Put("never_defined", Score("a", 1, 0)));
  ASSERT_TRUE(t.DefineTable("scores", kScores));
  // Two cells for four columns: a row that does not fill its table is refused.
  EXPECT_FALSE(t.Put("scores", {std::string("a"), 1LL}));
  // An unknown table reads as empty, so the result of All cannot tell a missing table from one
  // without rows.
  EXPECT_TRUE(t.All("never_defined").empty());
  // The same name with other columns than the table on disk.
  EXPECT_FALSE(t.DefineTable("scores", {{"board", Type::Text, true}}));
}

TEST(TableStore, OpenNeedsAnExistingDatabaseAndMemoryKeepsNothing) {
  TableStore t;
  // Open does not create a missing database. After the failure the store counts as closed and
  // refuses writes, but the same object can still be opened in memory.
  EXPECT_FALSE(t.Open(UniqueTempPath("tables_missing/none.db")));
  EXPECT_FALSE(t.IsOpen());
  EXPECT_FALSE(t.Put("scores", Score("a", 1, 0)));
  ASSERT_TRUE(t.OpenInMemory());
  EXPECT_TRUE(t.IsInMemory());
  ASSERT_TRUE(t.DefineTable("scores", kScores));
  ASSERT_TRUE(t.Put("scores", Score("a", 1, 0)));
  // Closing drops the in-memory database, its table included, which is why "scores" is defined
  // again before the last read.
  t.Close();
  ASSERT_TRUE(t.OpenInMemory());
  ASSERT_TRUE(t.DefineTable("scores", kScores));
  EXPECT_TRUE(t.All("scores").empty());
}
