// The setup step: a new folder, an old-schema file, a repeated start, and a
// file that is not a database.
#include <fstream>

#include "fixture.h"
#include "store/schema.h"

namespace vexa::testing {
namespace {


// Adds a look at column order to the base fixture, since added columns must stand in a fixed
// place.
class SetupTest : public HostTest {
 public:
  Json table_columns(const std::string& table) {
    return host_.db->with([&](Conn& c) {
      Json out = Json::array();
      auto s = c.prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid", table);
      while (*s->step()) out.push_back(s->text(0));
      return out;
    });
  }
};

TEST_F(SetupTest, EmptyFolderGetsTheFullSchema) {
  EXPECT_EQ(sql_value("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type='table' "
                      "AND name NOT LIKE 'sqlite_%' ORDER BY name)"),
            "batch_expected_items,batch_received_items,manual_stock_entries,package_items,products,"
            "purchase_batches,sale_items,sales,suppliers,tracking_numbers");
  // The six later columns stand after created_at, in migration order.
  EXPECT_EQ(table_columns("products"),
            J(R"(["id","name","default_sell_price","notes","created_at","barcode","alert_threshold","purchase_price"])"));
  // ADD COLUMN appends at the end, so the order shows which columns came later: three in products,
  // two here and one in suppliers.
  EXPECT_EQ(table_columns("purchase_batches"), J(R"(["id","supplier_id","notes","created_at","archived","status"])"));
  EXPECT_EQ(table_columns("suppliers"), J(R"(["id","name","contact","notes","created_at","sort_order"])"));
  EXPECT_EQ(sql_value("PRAGMA journal_mode"), "wal");
  // Unlike the WAL mode, which is kept in the file, this setting belongs to the connection and has
  // to be made at every opening.
  EXPECT_EQ(sql_value("PRAGMA foreign_keys"), 1);
}

TEST_F(SetupTest, OldSchemaIsBroughtUpToDate) {
  // The host has to let go of the database before its file is removed and rebuilt.
  host_.close();
  std::filesystem::remove(db_file());
  {
    // The inner scope closes this connection before the restart opens the same file.
    auto c = Conn::open(db_file().string());
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(c->exec_script(R"SQL(
      CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, contact TEXT,
        notes TEXT, created_at TEXT NOT NULL DEFAULT (datetime('now','localtime')));
      CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,
        default_sell_price REAL, notes TEXT, created_at TEXT NOT NULL DEFAULT (datetime('now','localtime')));
      CREATE TABLE purchase_batches (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_id INTEGER, notes TEXT,
        created_at TEXT NOT NULL DEFAULT (datetime('now','localtime')),
        FOREIGN KEY (supplier_id) REFERENCES suppliers(id));
      INSERT INTO suppliers (id, name) VALUES (5, 'A'), (9, 'B');
      INSERT INTO products (name) VALUES ('P');
      INSERT INTO purchase_batches (supplier_id) VALUES (5);
    )SQL")
                    .ok());
  }
  restart();
  // Old suppliers take their id as sort_order. The ids 5 and 9 have a gap, so numbering the rows 1
  // and 2 would not pass.
  EXPECT_EQ(sql_value("SELECT group_concat(id || ':' || sort_order) FROM suppliers ORDER BY id"), "5:5,9:9");
  EXPECT_EQ(sql_value("SELECT status || ',' || archived FROM purchase_batches"), "in_transit,0");
  // COALESCE reaches 'none' only if all three added columns are NULL.
  EXPECT_EQ(sql_value("SELECT COALESCE(barcode, alert_threshold, purchase_price, 'none') FROM products"), "none");
  // The three old tables plus the seven that were missing.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"), 10);
}

TEST_F(SetupTest, SecondStartChangesNothing) {
  // The sort_order 3 differs from the row's id, so a supplier update that ran again would
  // overwrite it visibly.
  sql("INSERT INTO suppliers (name, sort_order) VALUES ('A', 3); INSERT INTO products (name) VALUES ('P');");
  const Json before = sql_value("SELECT group_concat(sql, ';') FROM sqlite_master");
  restart();
  EXPECT_EQ(sql_value("SELECT group_concat(sql, ';') FROM sqlite_master"), before);
  EXPECT_EQ(sql_value("SELECT sort_order FROM suppliers"), 3);
  // The migrations' supplier update found no rows on this connection.
  EXPECT_EQ(sql_value("SELECT total_changes()"), 0);
}

TEST_F(SetupTest, NotADatabaseIsFatal) {
  host_.close();
  std::filesystem::remove(db_file());
  {
    std::ofstream f(db_file(), std::ios::binary);
    f << std::string(4096, 'x');
  }
  auto db = run_setup(host_.data_dir);
  ASSERT_FALSE(db.ok());
  EXPECT_EQ(db.error_text(), "failed to initialize database: file is not a database");
  // The refused file keeps its size and gains no WAL file beside it, so setup must fail before it
  // writes.
  EXPECT_EQ(std::filesystem::file_size(db_file()), 4096u);
  EXPECT_FALSE(std::filesystem::exists(db_file().string() + "-wal"));
}

TEST_F(SetupTest, DataFolderIsCreatedWithParents) {
  const auto nested = dir_.path() / "a" / "b";
  // Neither "a" nor "b" exists yet, so creating just the last folder would fail.
  auto db = run_setup([nested]() -> Outcome<std::filesystem::path> { return nested; });
  ASSERT_TRUE(db.ok()) << db.error_text();
  EXPECT_TRUE(std::filesystem::exists(nested / "vexa.db"));
}

TEST_F(SetupTest, UncreatableFolderIsFatal) {
  const auto blocker = dir_.path() / "file";
  std::ofstream(blocker) << "x";
  // The parent of "sub" is a regular file, so the folder cannot be created.
  auto db = run_setup([blocker]() -> Outcome<std::filesystem::path> { return blocker / "sub"; });
  ASSERT_FALSE(db.ok());
  // Only the beginning is compared, because the rest is the system's own wording.
  EXPECT_EQ(db.error_text().rfind("failed to create app data dir: ", 0), 0u) << db.error_text();
}

}  // namespace
}  // namespace vexa::testing
