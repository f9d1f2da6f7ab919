// Manual stock entries and the two history lists: sources, ordering, values
// and the one-line summaries.
#include "fixture.h"

namespace vexa::testing {
namespace {

// Checks manual stock entries and the two histories built from stored rows: inbound records, which
// merge counted goods with manual entries, and purchase records, which give one summary per order.
// Rows are mostly written with sql() and fixed times, because both lists are sorted by time,
// newest first. The last test runs reference statements and the commands on the same data and
// compares their answers as text, so a change to either list has to keep its statement's results,
// including the order of ties.
class RecordsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sql(R"SQL(
      INSERT INTO suppliers (id, name) VALUES (1, '华南贸易');
      INSERT INTO products (id, name) VALUES (1, '苹果'), (2, '香蕉');
    )SQL");
  }
};

TEST_F(RecordsTest, ManualEntriesAddListDelete) {
  // An explicit null price and missing notes both end up as null, and a negative quantity is
  // accepted. The answer is the id of the new entry.
  const Json first = ok("add_manual_stock", J(R"({"productId": 1, "quantity": -2, "purchasePrice": null})"));
  const Json second = ok("add_manual_stock", J(R"({"productId": 2, "quantity": 5, "purchasePrice": 3.5, "notes": "盘盈"})"));
  // Both entries may fall within the same second, so fixed times a day apart settle their order.
  // dump() writes an id as plain digits, which fits straight into the statement.
  sql("UPDATE manual_stock_entries SET created_at = '2024-03-01 08:00:00' WHERE id = " + first.dump() +
      "; UPDATE manual_stock_entries SET created_at = '2024-03-02 08:00:00' WHERE id = " + second.dump());
  EXPECT_EQ(ok("get_manual_entries"), J(R"([
    {"id": 2, "product_id": 2, "product_name": "香蕉", "quantity": 5.0, "purchase_price": 3.5, "notes": "盘盈",
     "created_at": "2024-03-02 08:00:00"},
    {"id": 1, "product_id": 1, "product_name": "苹果", "quantity": -2.0, "purchase_price": null, "notes": null,
     "created_at": "2024-03-01 08:00:00"}])"));
  EXPECT_EQ(err("add_manual_stock", J(R"({"productId": 9, "quantity": 1})")), "FOREIGN KEY constraint failed");

  EXPECT_EQ(ok("delete_manual_entry", J(R"({"id": 1})")), nullptr);
  // Deleting an entry that is already gone answers null as well.
  EXPECT_EQ(ok("delete_manual_entry", J(R"({"id": 1})")), nullptr);
  EXPECT_EQ(ok("get_manual_entries").size(), 1u);
  // Manual entries are part of the inbound history too, and the delete has to take the entry out
  // of both lists.
  EXPECT_EQ(ok("get_inbound_records").size(), 1u);
}

TEST_F(RecordsTest, InboundRecordsNameTheirSource) {
  sql(R"SQL(
    INSERT INTO purchase_batches (id, supplier_id, created_at) VALUES (1, 1, '2024-03-15 10:22:01'), (2, NULL, '2024-11-02 09:00:00');
    INSERT INTO batch_received_items (id, batch_id, product_id, quantity, received_at) VALUES
      (1, 1, 1, 3, '2024-04-01 10:00:00'), (2, 2, 2, -1, '2024-04-03 10:00:00');
    INSERT INTO manual_stock_entries (id, product_id, quantity, created_at) VALUES (1, 2, 7.5, '2024-04-02 10:00:00');
    INSERT INTO tracking_numbers (id, batch_id, number, status) VALUES (1, 1, 'P', 'arrived');
    INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (1, 1, 100);
  )SQL");
  // The source of a counted row is the supplier's name followed by month and day of the order's
  // creation, not of the receipt: 2024-03-15 gives "华南贸易0315", and without a supplier "1102"
  // stands alone. Ids come from two tables, so id 1 appears twice and is unique only together with
  // source_type. The 100 pieces in the parcel are not listed.
  EXPECT_EQ(ok("get_inbound_records"), J(R"([
    {"id": 2, "date": "2024-04-03 10:00:00", "product_name": "香蕉", "qty": -1.0, "source": "1102", "source_type": "batch"},
    {"id": 1, "date": "2024-04-02 10:00:00", "product_name": "香蕉", "qty": 7.5, "source": "手动入库", "source_type": "manual"},
    {"id": 1, "date": "2024-04-01 10:00:00", "product_name": "苹果", "qty": 3.0, "source": "华南贸易0315",
     "source_type": "batch"}])"));
}

TEST_F(RecordsTest, PurchaseRecordsSummariseOrdersPastTheDraft) {
  sql(R"SQL(
    INSERT INTO purchase_batches (id, supplier_id, created_at, status, archived) VALUES
      (1, 1, '2024-01-01 08:00:00', 'in_transit', 0),
      (2, NULL, '2024-01-02 08:00:00', 'in_transit', 1),
      (3, NULL, '2024-01-03 08:00:00', 'draft', 1),
      (4, 1, '2024-01-04 08:00:00', 'draft', 0);
    INSERT INTO batch_expected_items (id, batch_id, product_id, expected_qty, purchase_price) VALUES
      (1, 1, 1, 2.7, 10), (2, 1, 2, 3, NULL), (3, 4, 1, 1, 1);
  )SQL");
  const Json records = ok("get_purchase_records");
  // Order 4 is a draft and not archived, so it is left out. Order 3 is a draft as well, but being
  // archived it stays in the list.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], J(R"({"id": 3, "created_at": "2024-01-03 08:00:00", "supplier_name": null, "product_count": 0,
                              "total_value": 0.0, "archived": true, "item_summary": null})"));
  EXPECT_EQ(records[1]["archived"], true);
  EXPECT_EQ(records[2]["id"], 1);
  EXPECT_EQ(records[2]["supplier_name"], "华南贸易");
  EXPECT_EQ(records[2]["product_count"], 2);
  // The total is 2.7 * 10 plus 3 * 0, as a line without a price counts as 0. It uses the full
  // quantity, while the summary below cuts 2.7 to 2.
  EXPECT_EQ(records[2]["total_value"], 27.0);
  EXPECT_EQ(records[2]["archived"], false);
  // The order of the parts in the summary is not fixed, so both are accepted.
  const std::string summary = records[2]["item_summary"];
  EXPECT_TRUE(summary == "苹果：2，香蕉：3" || summary == "香蕉：3，苹果：2") << summary;
}

// Both lists are evaluated in plain scans; they must answer exactly what the
// statements below answer, text for text, on data that tests their corners:
// receipts and manual entries of the same second, rows whose product or order
// is gone, an order of a missing supplier, orders of the same second, a sum
// whose value depends on the order of its lines, quantities cut to integers.
TEST_F(RecordsTest, ListsAnswerWhatTheirStatementsAnswer) {
  // Plain joins drop a receipt whose product or order is gone, while the left join keeps one
  // without a supplier and COALESCE turns its name into an empty text. substr takes "03-15" from
  // the creation time and replace makes it "0315". Only the date is sorted on, so the order of
  // rows of the same second is not stated here, yet the command has to match it.
  constexpr const char* kInbound = R"SQL(
SELECT id, date, product_name, quantity, source, source_type FROM (
    SELECT bri.id, bri.received_at AS date, p.name AS product_name, bri.quantity,
        COALESCE(s.name, '') || replace(substr(b.created_at, 6, 5), '-', '') AS source,
        'batch' AS source_type
    FROM batch_received_items bri
    JOIN products p ON bri.product_id = p.id
    JOIN purchase_batches b ON bri.batch_id = b.id
    LEFT JOIN suppliers s ON b.supplier_id = s.id
    UNION ALL
    SELECT mse.id, mse.created_at, p.name, mse.quantity,
        '手动入库', 'manual'
    FROM manual_stock_entries mse
    JOIN products p ON mse.product_id = p.id
)
ORDER BY date DESC
)SQL";
  // The left joins keep orders without lines and lines whose product is gone. Such a line still
  // counts and adds to the total, but its name is NULL, so GROUP_CONCAT skips it. Order 2 below
  // has three products and a total of about 10 - 8.1 = 1.9, but two names in its summary; the cast
  // cuts towards zero, so 2.7 shows as 2 and -2.7 as -2.
  constexpr const char* kPurchases = R"SQL(
SELECT
    b.id, b.created_at, s.name,
    COUNT(DISTINCT bei.product_id) AS product_count,
    COALESCE(SUM(bei.expected_qty * COALESCE(bei.purchase_price, 0)), 0) AS total_value,
    COALESCE(b.archived, 0) AS archived,
    GROUP_CONCAT(p.name || '：' || CAST(COALESCE(bei.expected_qty, 0) AS INTEGER), '，') AS item_summary
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
LEFT JOIN batch_expected_items bei ON b.id = bei.batch_id
LEFT JOIN products p ON bei.product_id = p.id
WHERE COALESCE(b.status, 'in_transit') != 'draft' OR COALESCE(b.archived, 0) = 1
GROUP BY b.id
ORDER BY b.created_at DESC
)SQL";
  // Foreign keys are off while rows are written that name the missing product 99, order 99 and
  // supplier 99, which would be refused otherwise, and on again before the commands run. The name
  // of product 3 contains a quote and a backslash, so escaping is part of the comparison.
  sql(R"SQL(
    PRAGMA foreign_keys = OFF;
    INSERT INTO products (id, name) VALUES (3, 'a"b\');
    INSERT INTO purchase_batches (id, supplier_id, created_at, status, archived) VALUES
      (1, 1, '2024-03-15 10:22:01', 'in_transit', 0), (2, NULL, '2024-11-02 09:00:00', 'in_transit', 0),
      (3, 99, 'x', 'draft', 1), (4, 1, '2024-03-15 10:22:01', 'draft', 0),
      (5, 1, '2024-03-15 10:22:01', 'in_transit', 1), (6, NULL, '2024-01-01 00:00:00', 'in_transit', 0);
    INSERT INTO batch_received_items (id, batch_id, product_id, quantity, received_at) VALUES
      (1, 1, 1, 3, '2024-04-01 10:00:00'), (2, 2, 2, -1, '2024-04-01 10:00:00'), (3, 3, 3, 0.5, '2024-04-01 10:00:00'),
      (4, 1, 99, 1, '2024-04-01 10:00:00'), (5, 99, 1, 1, '2024-04-01 10:00:00'), (6, 5, 2, 2, '2024-04-02'),
      (7, 1, 2, 4, '2024-04-01 10:00:00'), (8, 4, 1, 1e-7, '2024-04-01 10:00:01');
    INSERT INTO manual_stock_entries (id, product_id, quantity, created_at) VALUES
      (1, 2, 7.5, '2024-04-01 10:00:00'), (2, 99, 1, '2024-04-01 10:00:00'), (3, 1, 1, '2024-04-01 10:00:00'),
      (4, 3, 2, '2024-04-03 10:00:00');
    INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price) VALUES
      (1, 3, 1, 1), (1, 1, 1e16, 1), (1, 2, -1e16, 1),
      (2, 2, 2.7, NULL), (2, 99, 5, 2), (2, 1, -2.7, 3),
      (3, 1, 1e30, 0.5), (5, 99, 1, 1), (4, 2, 1, 1);
    PRAGMA foreign_keys = ON;
  )SQL");
  const auto [inbound, purchases] = host_.db->with([&](Conn& c) {
    // The names and types listed here go with the columns by position: the statement's "quantity"
    // is answered as "qty".
    Json inbound = c.records(kInbound, {{"id", Col::Int}, {"date", Col::Text}, {"product_name", Col::Text},
                                              {"qty", Col::Real}, {"source", Col::Text}, {"source_type", Col::Text}})
                             .value();
    Json purchases =
        c.records(kPurchases, {{"id", Col::Int}, {"created_at", Col::Text}, {"supplier_name", Col::OptText},
                               {"product_count", Col::Int}, {"total_value", Col::Real}, {"archived", Col::Bool},
                               {"item_summary", Col::OptText}})
            .value();
    return std::pair(std::move(inbound), std::move(purchases));
  });
  // Of 8 receipts, number 4 names a missing product and number 5 a missing order, which leaves 6;
  // of 4 manual entries, number 2 names a missing product, which leaves 3.
  EXPECT_EQ(inbound.size(), 9u);
  // Six orders less number 4, the draft that is not archived.
  EXPECT_EQ(purchases.size(), 5u);
  // Order 3 comes first, as its date "x" sorts above digits, then order 2 of November. In plain
  // double arithmetic 1e16 - 1e16 + 1 is 1, but starting with the 1 loses it, since 1 + 1e16
  // rounds to 1e16, and the sum would be 0.
  EXPECT_EQ(purchases[2]["total_value"], 1.0) << "the lines are summed by product, as the join meets them";
  // Comparing text is stricter than comparing Json values, where 2 and 2.0 are equal; here the way
  // a number is written counts as well, for instance for the quantity 1e-7.
  EXPECT_EQ(to_text(ok("get_inbound_records")), to_text(inbound));
  EXPECT_EQ(to_text(ok("get_purchase_records")), to_text(purchases));
}

}  // namespace
}  // namespace vexa::testing
