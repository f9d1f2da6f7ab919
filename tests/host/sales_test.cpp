// Sales: totals and summaries, lines kept or skipped, replacement, deletion,
// and calls that fail part-way leaving nothing of themselves.
#include "fixture.h"

namespace vexa::testing {
namespace {

class SalesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sql("INSERT INTO products (id, name) VALUES (1, '苹果'), (2, '香蕉'), (3, '橙子')");
  }
  Json lines(const Json& sale_id) { return ok("get_sale_items", {{"saleId", sale_id}}); }
};

TEST_F(SalesTest, CreateKeepsPositiveLinesAndListsTotals) {
  const Json id = ok("create_sale", J(R"({"customerName": "20240315-001", "notes": null, "items": [
      {"product_id": 1, "quantity": 2, "unit_price": 10}, {"product_id": 2, "quantity": 0, "unit_price": 5},
      {"product_id": 2, "quantity": -1, "unit_price": 5}, {"product_id": 2, "quantity": 1.5, "unit_price": 4}]})"));
  EXPECT_EQ(lines(id), J(R"([
    {"id": 1, "sale_id": 1, "product_id": 1, "product_name": "苹果", "quantity": 2.0, "unit_price": 10.0},
    {"id": 2, "sale_id": 1, "product_id": 2, "product_name": "香蕉", "quantity": 1.5, "unit_price": 4.0}])"));

  const Json empty = ok("create_sale", J(R"({"items": []})"));
  ok("create_sale", J(R"({"items": [{"product_id": 3, "quantity": 1234567, "unit_price": 0.5},
                                     {"product_id": 3, "quantity": 0.0001, "unit_price": -2}]})"));
  sql("UPDATE sales SET created_at = '2024-01-0' || id || ' 08:00:00'; UPDATE products SET name = '红苹果' WHERE id = 1");
  const Json sales = ok("get_sales");
  ASSERT_EQ(sales.size(), 3u);
  // The order of the lines inside a summary is not fixed.
  const std::string big = sales[0]["item_summary"];
  EXPECT_TRUE(big == "橙子：1.23457e+06，橙子：0.0001" || big == "橙子：0.0001，橙子：1.23457e+06") << big;
  EXPECT_DOUBLE_EQ(sales[0]["total_amount"].get<double>(), 617283.5 - 0.0002);
  EXPECT_EQ(sales[1], J(R"({"id": 2, "customer_name": null, "notes": null, "created_at": "2024-01-02 08:00:00",
                            "total_amount": 0.0, "item_summary": null})"));
  EXPECT_EQ(sales[2]["id"], 1);
  EXPECT_EQ(sales[2]["customer_name"], "20240315-001");
  EXPECT_EQ(sales[2]["total_amount"], 26.0);
  const std::string small = sales[2]["item_summary"];
  EXPECT_TRUE(small == "红苹果：2，香蕉：1.5" || small == "香蕉：1.5，红苹果：2") << small;
  EXPECT_EQ(lines(empty), Json::array());
}

TEST_F(SalesTest, UpdateReplacesNoteAndLinesAndDeleteTakesThemAway) {
  const Json id = ok("create_sale", J(R"({"customerName": "C", "notes": "旧", "items": [
      {"product_id": 1, "quantity": 2, "unit_price": 10}]})"));
  ok("update_sale_items", {{"saleId", id}, {"notes", "新"}, {"items", J(R"([{"product_id": 3, "quantity": 4, "unit_price": 1},
      {"product_id": 2, "quantity": 0, "unit_price": 1}])")}});
  EXPECT_EQ(lines(id).size(), 1u);
  EXPECT_EQ(lines(id)[0]["product_id"], 3);
  EXPECT_EQ(sql_value("SELECT customer_name || '/' || notes FROM sales"), "C/新");

  ok("update_sale_items", {{"saleId", id}, {"items", Json::array()}});
  EXPECT_EQ(lines(id), Json::array());
  EXPECT_EQ(sql_value("SELECT COUNT(*) || '/' || COALESCE(notes, '-') FROM sales"), "1/-");

  ok("update_sale_items", {{"saleId", id}, {"items", J(R"([{"product_id": 1, "quantity": 1, "unit_price": 1}])")}});
  EXPECT_EQ(ok("delete_sale", {{"id", id}}), nullptr);
  EXPECT_EQ(lines(id), Json::array());
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM sale_items"), 0);
  EXPECT_EQ(ok("delete_sale", {{"id", id}}), nullptr);
}

TEST_F(SalesTest, FailingLinesLeaveNothingOfTheCall) {
  EXPECT_EQ(err("create_sale", J(R"({"items": [{"product_id": 1, "quantity": 1, "unit_price": 1},
      {"product_id": 2, "quantity": 1, "unit_price": 1}, {"product_id": 99, "quantity": 1, "unit_price": 1}]})")),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(sql_value("SELECT (SELECT COUNT(*) FROM sales) + (SELECT COUNT(*) FROM sale_items)"), 0);

  const Json id = ok("create_sale", J(R"({"notes": "旧", "items": [{"product_id": 1, "quantity": 2, "unit_price": 10}]})"));
  EXPECT_EQ(err("update_sale_items", {{"saleId", id}, {"notes", "新"}, {"items", J(R"([
      {"product_id": 3, "quantity": 1, "unit_price": 1}, {"product_id": 99, "quantity": 1, "unit_price": 1}])")}}),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(sql_value("SELECT notes FROM sales"), "旧");
  EXPECT_EQ(lines(id).size(), 1u);
  EXPECT_EQ(lines(id)[0]["product_id"], 1);

  EXPECT_EQ(err("update_sale_items", J(R"({"saleId": 42, "items": [{"product_id": 1, "quantity": 1, "unit_price": 1}]})")),
            "FOREIGN KEY constraint failed");
}

}  // namespace
}  // namespace vexa::testing
