// The ordered lines of a batch and the product price they carry along.
#include "fixture.h"

namespace vexa::testing {
namespace {

// Gives each test one batch without a supplier and one product, so a test starts with no lines and
// no remembered price.
class ExpectedItemsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    batch_ = ok("create_batch");
    product_ = ok("create_product", {{"name", "螺丝"}});
  }
  // Quantity and price are Json so that a test can pass nullptr; the key is then still sent, with
  // a null value.
  Json upsert(const Json& qty, const Json& price) {
    return ok("upsert_expected_item",
              {{"batchId", batch_}, {"productId", product_}, {"expectedQty", qty}, {"purchasePrice", price}});
  }
  Json lines() { return ok("get_expected_items", {{"batchId", batch_}}); }
  Json product_price() { return ok("get_last_purchase_price", {{"productId", product_}}); }

  Json batch_, product_;
};

TEST_F(ExpectedItemsTest, SavingTwiceUpdatesTheLineInPlace) {
  EXPECT_EQ(upsert(3, 2.5), nullptr);
  const auto id = lines()[0]["id"];
  upsert(5, 3);
  // Comparing the dumped text also tells 5.0 from 5, which comparing Json values would not. The id
  // read after the first save must still be there after the second.
  EXPECT_EQ(lines().dump(), Json::array({{{"id", id},
                                          {"batch_id", batch_},
                                          {"product_id", product_},
                                          {"product_name", "螺丝"},
                                          {"expected_qty", 5.0},
                                          {"purchase_price", 3.0}}})
                                .dump());
  EXPECT_EQ(product_price(), 3.0);
}

TEST_F(ExpectedItemsTest, EachArgumentDecidesItsOwnStatement) {
  struct Case {
    const char* label;
    Json qty, price;
    Json line_qty, line_price, product_price;  // afterwards; null line_qty = no line
  };
  // The rows build on each other, so their order matters. The 7.0 set by the third row is still
  // the product's price in the fourth and fifth, until the last row replaces it with -3.
  const Case cases[] = {
      {"quantity and price", 4, 2.5, 4.0, 2.5, 2.5},
      {"again without price: the line loses it, the product keeps it", 4, nullptr, 4.0, nullptr, 2.5},
      {"price only: the product changes, the line does not", nullptr, 7, 4.0, nullptr, 7.0},
      {"neither: nothing runs", nullptr, nullptr, 4.0, nullptr, 7.0},
      {"zero is a line like any other", 0, nullptr, 0.0, nullptr, 7.0},
      {"negative and fractional stored unchanged", -1.25, -3, -1.25, -3.0, -3.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upsert(c.qty, c.price), nullptr) << c.label;
    const Json l = lines();
    // Stops the test here if the line is missing, because l[0] is read next.
    ASSERT_EQ(l.size(), 1u) << c.label;
    EXPECT_EQ(l[0]["expected_qty"], c.line_qty) << c.label;
    EXPECT_EQ(l[0]["purchase_price"], c.line_price) << c.label;
    EXPECT_EQ(product_price(), c.product_price) << c.label;
  }
  // In a batch that has no line yet, a price alone must not create one.
  const auto other = ok("create_batch");
  ok("upsert_expected_item", {{"batchId", other}, {"productId", product_}, {"purchasePrice", 1}});
  EXPECT_EQ(ok("get_expected_items", {{"batchId", other}}), Json::array());
}

TEST_F(ExpectedItemsTest, UnknownBatchOrProductIsRefusedWithoutTouchingThePrice) {
  upsert(1, 2);
  EXPECT_EQ(
      err("upsert_expected_item", {{"batchId", 99}, {"productId", product_}, {"expectedQty", 1}, {"purchasePrice", 9}}),
      "FOREIGN KEY constraint failed");
  EXPECT_EQ(
      err("upsert_expected_item", {{"batchId", batch_}, {"productId", 99}, {"expectedQty", 1}, {"purchasePrice", 9}}),
      "FOREIGN KEY constraint failed");
  // Both refused calls carried price 9, and the first named a real product. The 2 from the opening
  // save shows that a refused line also holds back its price.
  EXPECT_EQ(product_price(), 2.0);
  // A price alone for a product that does not exist changes no row.
  EXPECT_EQ(ok("upsert_expected_item", {{"batchId", batch_}, {"productId", 99}, {"purchasePrice", 9}}), nullptr);
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM batch_expected_items"), 1);
}

TEST_F(ExpectedItemsTest, FailingPriceUpdateLeavesTheLineAsItWas) {
  upsert(3, 2.5);
  // RAISE(ABORT) by itself undoes just the failing statement. The previous test needs a refused
  // line to leave the price alone, and this one needs a refused price to leave the line alone, so
  // the two writes have to stand or fall together.
  sql("CREATE TEMP TRIGGER refuse_price BEFORE UPDATE OF purchase_price ON products "
      "BEGIN SELECT RAISE(ABORT, 'price refused'); END");
  EXPECT_EQ(err("upsert_expected_item",
                {{"batchId", batch_}, {"productId", product_}, {"expectedQty", 8}, {"purchasePrice", 4}}),
            "price refused");
  EXPECT_EQ(lines()[0]["expected_qty"], 3.0);
  EXPECT_EQ(lines()[0]["purchase_price"], 2.5);
}

TEST_F(ExpectedItemsTest, ListByteOrderOfNamesAndDeletes) {
  upsert(1, nullptr);
  for (const char* name : {"b", "A", "苹果", "a"}) {
    const auto p = ok("create_product", {{"name", name}});
    ok("upsert_expected_item", {{"batchId", batch_}, {"productId", p}, {"expectedQty", 1}});
  }
  std::vector<std::string> names;
  for (const auto& l : lines()) names.push_back(l["product_name"]);
  // Upper case sorts before lower case: A is 0x41, a is 0x61, b is 0x62. Both Chinese names start
  // with byte E8, so the second byte decides: 8B comes before 9E.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "苹果", "螺丝"}));

  const auto first = lines()[0]["id"];
  EXPECT_EQ(ok("delete_expected_item", {{"id", first}}), nullptr);
  EXPECT_EQ(ok("delete_expected_item", {{"id", 99}}), nullptr);
  // Five lines less the one deleted; the unknown id 99 removed nothing and was no error.
  EXPECT_EQ(lines().size(), 4u);

  // Deleting the batch takes its lines along. Asking for the lines of a deleted or unknown batch
  // answers an empty list, not an error.
  ok("delete_batch", {{"id", batch_}});
  EXPECT_EQ(lines(), Json::array());
  EXPECT_EQ(ok("get_expected_items", {{"batchId", 99}}), Json::array());
}

}  // namespace
}  // namespace vexa::testing
