// Sales: totals and summaries, lines kept or skipped, replacement, deletion,
// and calls that fail part-way leaving nothing of themselves.
#include "fixture.h"

namespace vexa::testing {
namespace {

// Seeds products 1 to 3, so a line naming any other product id, such as 99, breaks the foreign key
// while the constraint is on.
class SalesTest : public HostTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base fixture's own, so it has to be called by hand before the
    // insert can find a products table.
    HostTest::SetUp();
    sql("INSERT INTO products (id, name) VALUES (1, '苹果'), (2, '香蕉'), (3, '橙子')");
  }
  Json lines(const Json& sale_id) { return ok("get_sale_items", {{"saleId", sale_id}}); }
};

// Of the quantities 2, 0, -1 and 1.5 only the first and last are stored, as ids 1 and 2, so a
// skipped line takes no id. The total read back later is 2 × 10 + 1.5 × 4 = 26.
TEST_F(SalesTest, CreateKeepsPositiveLinesAndListsTotals) {
  const Json id = ok("create_sale", J(R"({"customerName": "20240315-001", "notes": null, "items": [
      {"product_id": 1, "quantity": 2, "unit_price": 10}, {"product_id": 2, "quantity": 0, "unit_price": 5},
      {"product_id": 2, "quantity": -1, "unit_price": 5}, {"product_id": 2, "quantity": 1.5, "unit_price": 4}]})"));
  EXPECT_EQ(lines(id), J(R"([
    {"id": 1, "sale_id": 1, "product_id": 1, "product_name": "苹果", "quantity": 2.0, "unit_price": 10.0},
    {"id": 2, "sale_id": 1, "product_id": 2, "product_name": "香蕉", "quantity": 1.5, "unit_price": 4.0}])"));

  // An empty item list still makes a sale. With customerName and notes left out, both come back as
  // null.
  const Json empty = ok("create_sale", J(R"({"items": []})"));
  // Only the quantity decides whether a line is kept: the price of -2 is accepted. 1234567 is
  // printed with six significant digits as 1.23457e+06, while 0.0001 still prints without an
  // exponent.
  ok("create_sale", J(R"({"items": [{"product_id": 3, "quantity": 1234567, "unit_price": 0.5},
                                     {"product_id": 3, "quantity": 0.0001, "unit_price": -2}]})"));
  // The date is built from the id, so newest first gives sales 3, 2, 1 whatever the clock said.
  // The rename shows that a summary takes the product's present name, not the one at the time of
  // sale.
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

// The list is evaluated in plain scans; it must answer exactly what the
// grouped join below answers, text for text, on data that tests its corners:
// sales of the same second, a sale without lines, the same product twice,
// a line whose product is gone, quantities that print with an exponent.
TEST_F(SalesTest, ListAnswersWhatTheGroupedJoinAnswers) {
  // The left joins keep a sale without lines. A missing product makes the joined text NULL, which
  // GROUP_CONCAT skips, yet its line still counts in the sum: sale 4 has total 1 and no summary.
  constexpr const char* kGroupedJoin = R"SQL(
SELECT s.id, s.customer_name, s.notes, s.created_at,
       COALESCE(SUM(si.quantity * si.unit_price), 0) as total,
       GROUP_CONCAT(p.name || '：' || printf('%g', si.quantity), '，') as item_summary
FROM sales s
LEFT JOIN sale_items si ON s.id = si.sale_id
LEFT JOIN products p ON si.product_id = p.id
GROUP BY s.id
ORDER BY s.created_at DESC
)SQL";
  // The constraint is off so that lines can name product 99 and sale 12, neither of which exists.
  // Sales 1, 2 and 4 share one second, which leaves their order to the tie. The quote and
  // backslash in one name test the escaping of the JSON text.
  sql(R"SQL(
    PRAGMA foreign_keys = OFF;
    INSERT INTO products (id, name) VALUES (4, '梨"子\'), (5, 'x');
    INSERT INTO sales (id, customer_name, notes, created_at) VALUES
      (1, 'A', NULL, '2024-03-01 10:00:00'), (2, NULL, '备注', '2024-03-01 10:00:00'),
      (3, 'C', '', '2024-02-29 23:59:59'), (4, 'D', NULL, '2024-03-01 10:00:00'),
      (7, 'E', NULL, '2025-01-01 00:00:00'), (9, 'F', NULL, '2024-03-01 09:00');
    INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES
      (1, 2, 3, 0.1), (1, 1, 2.5, 0.2), (1, 2, 1, 0.7), (1, 2, 3, 0.05),
      (2, 99, 5, 1), (2, 3, 100000000, 1e-8), (2, 4, 1e-7, 3),
      (4, 99, 1, 1),
      (7, 5, 0.1, 0.1), (7, 5, 0.2, 0.1), (7, 5, 0.3, 0.1), (7, 1, 123456.5, 1),
      (9, 3, 1, 0), (12, 1, 1, 1);
    PRAGMA foreign_keys = ON;
  )SQL");
  const Json want = host_.db->with([&](Conn& c) {
    return c.records(kGroupedJoin, {{"id", Col::Int}, {"customer_name", Col::OptText}, {"notes", Col::OptText},
                                    {"created_at", Col::Text}, {"total_amount", Col::Real},
                                    {"item_summary", Col::OptText}})
        .value();
  });
  // Comparing the dumped text is stricter than comparing the values, where 2 equals 2.0. The last
  // digit of a sum and the order of tied sales count too.
  EXPECT_EQ(ok("get_sales").dump(), want.dump());
  // Guards against two equally empty lists. The line of sale 12 adds no row.
  EXPECT_EQ(want.size(), 6u);
}

TEST_F(SalesTest, UpdateReplacesNoteAndLinesAndDeleteTakesThemAway) {
  const Json id = ok("create_sale", J(R"({"customerName": "C", "notes": "旧", "items": [
      {"product_id": 1, "quantity": 2, "unit_price": 10}]})"));
  ok("update_sale_items", {{"saleId", id}, {"notes", "新"}, {"items", J(R"([{"product_id": 3, "quantity": 4, "unit_price": 1},
      {"product_id": 2, "quantity": 0, "unit_price": 1}])")}});
  EXPECT_EQ(lines(id).size(), 1u);
  EXPECT_EQ(lines(id)[0]["product_id"], 3);
  EXPECT_EQ(sql_value("SELECT customer_name || '/' || notes FROM sales"), "C/新");

  // Leaving notes out clears the old note to NULL rather than keeping it, hence the "-" below.
  ok("update_sale_items", {{"saleId", id}, {"items", Json::array()}});
  EXPECT_EQ(lines(id), Json::array());
  EXPECT_EQ(sql_value("SELECT COUNT(*) || '/' || COALESCE(notes, '-') FROM sales"), "1/-");

  ok("update_sale_items", {{"saleId", id}, {"items", J(R"([{"product_id": 1, "quantity": 1, "unit_price": 1}])")}});
  EXPECT_EQ(ok("delete_sale", {{"id", id}}), nullptr);
  EXPECT_EQ(lines(id), Json::array());
  // Counts the table itself, so a line left behind without its sale would show.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM sale_items"), 0);
  EXPECT_EQ(ok("delete_sale", {{"id", id}}), nullptr);
}

TEST_F(SalesTest, FailingLinesLeaveNothingOfTheCall) {
  // The bad line comes last, so the sale and two good lines precede the failure and have to be
  // undone with it.
  EXPECT_EQ(err("create_sale", J(R"({"items": [{"product_id": 1, "quantity": 1, "unit_price": 1},
      {"product_id": 2, "quantity": 1, "unit_price": 1}, {"product_id": 99, "quantity": 1, "unit_price": 1}]})")),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(sql_value("SELECT (SELECT COUNT(*) FROM sales) + (SELECT COUNT(*) FROM sale_items)"), 0);

  const Json id = ok("create_sale", J(R"({"notes": "旧", "items": [{"product_id": 1, "quantity": 2, "unit_price": 10}]})"));
  // The new note and the line for product 3 are valid on their own; the failure of the second line
  // must bring back the old note and the old line.
  EXPECT_EQ(err("update_sale_items", {{"saleId", id}, {"notes", "新"}, {"items", J(R"([
      {"product_id": 3, "quantity": 1, "unit_price": 1}, {"product_id": 99, "quantity": 1, "unit_price": 1}])")}}),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(sql_value("SELECT notes FROM sales"), "旧");
  EXPECT_EQ(lines(id).size(), 1u);
  EXPECT_EQ(lines(id)[0]["product_id"], 1);

  // Product 1 exists, so the key that fails here is the one to sale 42.
  EXPECT_EQ(err("update_sale_items", J(R"({"saleId": 42, "items": [{"product_id": 1, "quantity": 1, "unit_price": 1}]})")),
            "FOREIGN KEY constraint failed");
}

}  // namespace
}  // namespace vexa::testing
