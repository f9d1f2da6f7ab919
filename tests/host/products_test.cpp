// The product catalogue: listing order, overwriting, the unique name, deletes
// blocked by goods rows, and the last purchase price.
#include <regex>

#include "fixture.h"

namespace vexa::testing {
namespace {

// Runs the product commands through ok(), which expects an answer, and err(), which expects the
// text of a failure, and checks the stored rows with sql_value(). product() creates a row from a
// name alone and returns its id, which the tests then pass to updates, deletes and order lines.
// Column names in answers are snake_case while arguments such as "purchasePrice" are camelCase, so
// the two spellings are not interchangeable.
class ProductsTest : public HostTest {
 protected:
  std::int64_t product(const char* name) { return ok("create_product", {{"name", name}}).get<std::int64_t>(); }
};

TEST_F(ProductsTest, CreatedWithOnlyANameListsNullsAndATime) {
  EXPECT_EQ(ok("get_products"), Json::array());
  const auto id = product("螺丝");
  Json list = ok("get_products");
  ASSERT_EQ(list.size(), 1u);
  // regex_match must cover the whole string, so a fraction of a second, a zone or a "T" between
  // date and time would fail here.
  EXPECT_TRUE(
      std::regex_match(list[0]["created_at"].get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  // The time differs from run to run, so it is taken out once its form is checked and the rest can
  // be compared exactly.
  list[0].erase("created_at");
  EXPECT_EQ(list[0].dump(), Json({{"id", id},
                                  {"name", "螺丝"},
                                  {"barcode", nullptr},
                                  {"purchase_price", nullptr},
                                  {"default_sell_price", nullptr},
                                  {"alert_threshold", nullptr},
                                  {"notes", nullptr}})
                                .dump());
}

TEST_F(ProductsTest, ListIsInByteOrderOfNames) {
  // The first bytes decide the order: space 0x20, "1" 0x31, "A" 0x41, "a" 0x61, and 0xE8 for "苹".
  // A case-insensitive order would not keep "A" and "a" apart, and trimming would move " A" away
  // from the front.
  for (const char* name : {"苹果", "b", "a", "A", "1", " A"}) product(name);
  std::vector<std::string> names;
  for (const auto& p : ok("get_products")) names.push_back(p["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{" A", "1", "A", "a", "b", "苹果"}));
}

TEST_F(ProductsTest, UpdateOverwritesEveryEditableColumn) {
  const auto id = ok("create_product", J(R"({"name":"胶带","barcode":"690","purchasePrice":2,
                                             "defaultSellPrice":3.5,"alertThreshold":10,"notes":"整箱"})"));
  const Json before = ok("get_products")[0];
  EXPECT_EQ(before["purchase_price"], 2.0);
  // Barcode, purchase price, threshold and notes are left out here and must become null. An update
  // is a full overwrite, so a caller that changes one column has to send the others again.
  EXPECT_EQ(ok("update_product", {{"id", id}, {"name", "宽胶带"}, {"defaultSellPrice", 4}}), nullptr);
  const Json after = ok("get_products")[0];
  EXPECT_EQ(after, Json({{"id", id},
                         {"name", "宽胶带"},
                         {"barcode", nullptr},
                         {"purchase_price", nullptr},
                         {"default_sell_price", 4.0},
                         {"alert_threshold", nullptr},
                         {"notes", nullptr},
                         {"created_at", before["created_at"]}}));
}

TEST_F(ProductsTest, NamesAreUniqueByteForByte) {
  product("A");
  const auto lower = product("a");
  EXPECT_EQ(err("create_product", {{"name", "A"}}), "UNIQUE constraint failed: products.name");
  // The update also carries notes, so that a change made in spite of the refusal would be visible
  // in the row of "a" below.
  EXPECT_EQ(err("update_product", {{"id", lower}, {"name", "A"}, {"notes", "x"}}),
            "UNIQUE constraint failed: products.name");
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM products"), 2);
  EXPECT_EQ(sql_value("SELECT notes FROM products WHERE name='a'"), nullptr);
}

TEST_F(ProductsTest, UnknownIdsChangeNothing) {
  const auto id = product("钉子");
  // The table holds one row, so id + 1 names nothing. Both commands still answer null, and a
  // caller cannot tell this from a change that took place.
  EXPECT_EQ(ok("update_product", {{"id", id + 1}, {"name", "别的"}}), nullptr);
  EXPECT_EQ(ok("delete_product", {{"id", id + 1}}), nullptr);
  EXPECT_EQ(ok("get_products").size(), 1u);
  EXPECT_EQ(sql_value("SELECT name FROM products"), "钉子");
}

TEST_F(ProductsTest, DeleteIsRefusedWhileAnyGoodsRowNamesTheProduct) {
  // These parent rows all have id 1, so the inserts below find their batch, parcel and sale, and
  // the product is the one reference under test.
  sql("INSERT INTO purchase_batches (id) VALUES (1);"
      "INSERT INTO tracking_numbers (id, batch_id, number) VALUES (1, 1, 'T1');"
      "INSERT INTO sales (id) VALUES (1);");
  struct Case {
    const char* table;
    const char* insert;  // ?1 is the product
  };
  const Case cases[] = {
      {"batch_expected_items",
       "INSERT INTO batch_expected_items (batch_id, product_id, expected_qty) VALUES (1, ?1, 1)"},
      {"package_items", "INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (1, ?1, 1)"},
      {"batch_received_items", "INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (1, ?1, 1)"},
      {"manual_stock_entries", "INSERT INTO manual_stock_entries (product_id, quantity) VALUES (?1, 1)"},
      {"sale_items", "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (1, ?1, 1, 1)"},
  };
  for (const auto& c : cases) {
    // The table name serves as the product name, which keeps the names unique: the refused
    // products stay in the catalogue from case to case.
    const auto id = product(c.table);
    std::string insert = c.insert;
    // The id is written into the statement text in place of the two characters "?1"; with id 3,
    // "VALUES (1, ?1, 1)" becomes "VALUES (1, 3, 1)".
    insert.replace(insert.find("?1"), 2, std::to_string(id));
    sql(insert);
    EXPECT_EQ(err("delete_product", {{"id", id}}), "FOREIGN KEY constraint failed") << c.table;
    EXPECT_EQ(sql_value("SELECT COUNT(*) FROM products WHERE id=" + std::to_string(id)), 1) << c.table;
  }
  // The counterpart of the cases above: with no goods row naming it, the same command does remove
  // the product.
  const auto unused = product("从未使用");
  EXPECT_EQ(ok("delete_product", {{"id", unused}}), nullptr);
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM products WHERE id=" + std::to_string(unused)), 0);
}

TEST_F(ProductsTest, LastPurchasePriceFollowsTheLatestOrderLine) {
  const auto id = product("纸箱");
  // No order line and no such product give the same answer, null, and neither is an error.
  EXPECT_EQ(ok("get_last_purchase_price", {{"productId", id}}), nullptr);
  EXPECT_EQ(ok("get_last_purchase_price", {{"productId", id + 1}}), nullptr);
  const auto batch = ok("create_batch");
  // The product was created without a price, so the 12.5 seen in both reads below comes from this
  // order line, which also sets the product's own purchase price.
  ok("upsert_expected_item", {{"batchId", batch}, {"productId", id}, {"expectedQty", 3}, {"purchasePrice", 12.5}});
  EXPECT_EQ(ok("get_last_purchase_price", {{"productId", id}}), 12.5);
  EXPECT_EQ(ok("get_products")[0]["purchase_price"], 12.5);
}

}  // namespace
}  // namespace vexa::testing
