// Rows handed over from inside the engine must be exactly the rows the plain
// statement steps through: same order, same values and types, same error
// texts; and a receiver's error must end the read word for word.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/conn.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

class RowFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = Conn::open((dir_.path() / "feed.db").string());
    ASSERT_TRUE(c.ok()) << c.error_text();
    conn_.emplace(std::move(*c));
    // Ids out of step with insertion order, every storage class, an id whose
    // label is missing in the other table.
    ASSERT_TRUE(conn_->exec_script(R"SQL(
      CREATE TABLE items (id INTEGER PRIMARY KEY, label, qty);
      INSERT INTO items VALUES (30, '甲', 1.5), (10, 'b', 2), (20, NULL, X'00ff'), (40, 7, 'x');
      CREATE TABLE tags (id INTEGER PRIMARY KEY, item_id INTEGER, label TEXT);
      INSERT INTO tags VALUES (1, 10, 'first'), (2, 30, 'second'), (3, 99, 'orphan');
    )SQL")
                    .ok());
  }

  // Each row as "column=type:value" texts, with typed reads of every column.
  template <class Row>
  static std::string describe(const Row& r, int columns) {
    std::string out;
    for (int i = 0; i < columns; ++i) {
      out += std::string(r.name(i)) + "=" + std::to_string(r.type(i)) + ":";
      if (auto v = r.read_i64(i); v.ok()) out += std::to_string(*v);
      else out += v.error_text();
      if (auto v = r.read_f64(i); v.ok()) out += "|" + std::to_string(*v);
      else out += "|" + v.error_text();
      if (auto v = r.read_text_view(i); v.ok()) out += "|" + std::string(*v);
      else out += "|" + v.error_text();
      out += "; ";
    }
    return out;
  }

  // Every row described, then the read's error if it failed; `read(sql,
  // each)` is the way of reading under test.
  template <class Row, class Read>
  std::vector<std::string> described(const std::string& sql, Read read) {
    std::vector<std::string> rows;
    auto s = conn_->prepare(sql);
    const int columns = s.ok() ? s->column_count() : 0;
    auto r = read(sql, [&](const Row& row) -> Outcome<bool> {
      rows.push_back(describe(row, columns));
      return true;
    });
    if (!r.ok()) rows.push_back("error: " + r.error_text());
    return rows;
  }
  std::vector<std::string> stepped(const std::string& sql) {
    return described<Stmt>(sql, [&](const std::string& q, auto each) { return conn_->for_rows(q, each); });
  }
  std::vector<std::string> fed(const std::string& sql) {
    return described<RowValues>(sql, [&](const std::string& q, auto each) { return conn_->feed(q, each); });
  }

  TempDir dir_;
  std::optional<Conn> conn_;
};

TEST_F(RowFeedTest, GivesWhatSteppingTheStatementGives) {
  const std::vector<std::string> statements = {
      "SELECT id, label, qty FROM items ORDER BY id",
      "SELECT id, label, qty FROM items ORDER BY id DESC",
      "SELECT id, label, qty FROM items",
      // repeated names and an expression without a name of its own
      "SELECT t.label, i.label, COALESCE(i.qty, t.id) FROM tags t JOIN items i ON i.id = t.item_id ORDER BY t.id",
      "SELECT id, label FROM items WHERE id > 1000",
      "SELECT label FROM items ORDER BY id;  ",
      "SELECT qty FROM items ORDER BY id -- the quantities",
      "SELECT abs(-9223372036854775807 - 1) FROM items",
      "SELECT id FROM no_such_table",
      "SELECT 1; SELECT 2",
  };
  for (const auto& sql : statements) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(fed(sql), stepped(sql));
  }
}

TEST_F(RowFeedTest, OnlyReadsAreFed) {
  for (const char* sql : {"DELETE FROM items", "DELETE FROM items RETURNING id", "PRAGMA user_version = 7"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(fed(sql), std::vector<std::string>{"error: only a query's rows can be fed"});
  }
  EXPECT_EQ(fed("SELECT id FROM items WHERE id > ?1"),
            std::vector<std::string>{"error: a fed query takes no parameters"});
  EXPECT_EQ(fed("SELECT id FROM items ORDER BY id").size(), 4u);
  EXPECT_NE(stepped("PRAGMA user_version").front().find("user_version=1:0|"), std::string::npos);
}

TEST_F(RowFeedTest, TheReceiversErrorEndsTheReadAsItWasWorded) {
  std::vector<std::int64_t> seen;
  auto r = conn_->feed("SELECT id FROM items ORDER BY id", [&](const RowValues& row) -> Outcome<bool> {
    seen.push_back(row.i64(0));
    if (row.i64(0) == 20) return Outcome<bool>::error("商品不存在: 20");
    return true;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error_text(), "商品不存在: 20");
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 20}));
  // the connection is usable afterwards
  EXPECT_EQ(fed("SELECT id FROM items ORDER BY id").size(), 4u);
}

TEST_F(RowFeedTest, PlainSqlCannotCallTheFeedFunction) {
  auto r = conn_->for_rows("SELECT feed_rows(NULL, id) FROM items", [](const Stmt&) -> Outcome<bool> { return true; });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error_text(), "feed_rows: no receiver");
  // nor from inside the schema
  EXPECT_FALSE(conn_->exec_script("CREATE VIEW v AS SELECT feed_rows(NULL, 1); SELECT * FROM v;").ok());
}

}  // namespace
}  // namespace vexa::testing
