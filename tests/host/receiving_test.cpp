// Scanning a parcel number, booking a parcel's contents, counting goods into a
// batch: answers, skipped lines, replacement, and all-or-nothing failures.
#include "fixture.h"

namespace vexa::testing {
namespace {

// Checks the commands that take goods in, from the scan of a parcel number to booking its contents
// and counting goods into a batch. The seed holds two parcels: 10 in batch 1, which has a supplier
// and notes, and 20 in batch 2, which has neither, so both filled and null fields are answered.
// Tests move a parcel between in transit and arrived with sql() and then look at the answer of a
// command or at the rows it left. receive_package replaces what a parcel holds, while
// receive_batch_items adds rows to a batch.
class ReceivingTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Parents come before children, so that each reference finds its target: supplier, then batch,
    // then parcel.
    sql(R"SQL(
      INSERT INTO suppliers (id, name) VALUES (1, '华南贸易');
      INSERT INTO products (id, name) VALUES (1, '苹果'), (2, '香蕉'), (3, '橙子');
      INSERT INTO purchase_batches (id, supplier_id, notes) VALUES (1, 1, '第一批'), (2, NULL, NULL);
      INSERT INTO tracking_numbers (id, batch_id, number) VALUES (10, 1, 'SF100'), (20, 2, 'YT200');
    )SQL");
  }

  // Answers JSON text, not an array, which is why callers compare with strings such as
  // "[[1,2.0]]". The inner query sorts by id, so the rows appear in the order they were booked,
  // and a parcel without rows gives "[]".
  Json contents(int tracking_id) {
    return sql_value("SELECT json_group_array(json_array(product_id, quantity)) FROM "
                     "(SELECT product_id, quantity FROM package_items WHERE tracking_number_id = " +
                     std::to_string(tracking_id) + " ORDER BY id)");
  }
};

TEST_F(ReceivingTest, ScanAnswersEachStatus) {
  const Json not_found = J(R"({"status": "not_found", "tracking_id": null, "batch_id": null, "batch_notes": null,
                               "supplier_name": null, "arrived_at": null, "existing_items": []})");
  EXPECT_EQ(ok("scan_tracking_number", J(R"({"number": "NOPE"})")), not_found);
  // An empty number is answered like an unknown one and is not an error.
  EXPECT_EQ(ok("scan_tracking_number", J(R"({"number": ""})")), not_found);

  // Blanks and ideographic spaces around the scanned text are ignored.
  EXPECT_EQ(ok("scan_tracking_number", J(R"({"number": "\u3000 SF100\t\u3000"})")),
            J(R"({"status": "found", "tracking_id": 10, "batch_id": 1, "batch_notes": "第一批",
                  "supplier_name": "华南贸易", "arrived_at": null, "existing_items": []})"));

  // Contents left from a receipt that was undone do not show while in transit.
  sql("INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (20, 3, 4), (20, 1, 2.5)");
  EXPECT_EQ(ok("scan_tracking_number", J(R"({"number": "YT200"})")),
            J(R"({"status": "found", "tracking_id": 20, "batch_id": 2, "batch_notes": null,
                  "supplier_name": null, "arrived_at": null, "existing_items": []})"));

  // Arrived: time and contents in the order recorded, with current names.
  sql("UPDATE tracking_numbers SET status = 'arrived', arrived_at = '2024-03-15 10:00:00' WHERE id = 20;"
      "UPDATE products SET name = '脐橙' WHERE id = 3;"
      "UPDATE purchase_batches SET archived = 1 WHERE id = 2");
  // Product 3 comes before product 1 because its row was inserted first. It shows the name given
  // after the booking, so names are looked up at the time of the scan, and archiving the batch
  // does not hide the parcel.
  EXPECT_EQ(ok("scan_tracking_number", J(R"({"number": "YT200"})")),
            J(R"({"status": "already_arrived", "tracking_id": 20, "batch_id": 2, "batch_notes": null,
                  "supplier_name": null, "arrived_at": "2024-03-15 10:00:00",
                  "existing_items": [{"product_id": 3, "product_name": "脐橙", "quantity": 4.0},
                                     {"product_id": 1, "product_name": "苹果", "quantity": 2.5}]})"));
}

TEST_F(ReceivingTest, ReceivePackageKeepsPositiveLinesAndReplacesContents) {
  // Lines of zero or negative quantity are dropped without an error: of the three lines only
  // product 1 with 2 is stored.
  EXPECT_EQ(ok("receive_package", J(R"({"trackingId": 10, "items": [{"product_id": 1, "quantity": 2},
      {"product_id": 2, "quantity": 0}, {"product_id": 3, "quantity": -1}]})")),
            nullptr);
  EXPECT_EQ(contents(10), "[[1,2.0]]");
  EXPECT_EQ(sql_value("SELECT status FROM tracking_numbers WHERE id = 10"), "arrived");

  // A second receipt replaces the contents and stamps the arrival again.
  sql("UPDATE tracking_numbers SET arrived_at = '2000-01-01 00:00:00' WHERE id = 10");
  // The clock is read before the call, in local time as the arrival is compared with it. Times of
  // this fixed form sort as text in time order, so ">=" holds even if the second changes in
  // between, while the stamp of the year 2000 would fail.
  const std::string before = sql_value("SELECT datetime('now','localtime')").get<std::string>();
  ok("receive_package", J(R"({"trackingId": 10, "items": [{"product_id": 2, "quantity": 5}, {"product_id": 3, "quantity": 1.5}]})"));
  EXPECT_EQ(contents(10), "[[2,5.0],[3,1.5]]");
  EXPECT_EQ(sql_value("SELECT arrived_at >= '" + before + "' FROM tracking_numbers WHERE id = 10"), 1);

  // An empty list marks arrived and clears the contents.
  sql("UPDATE tracking_numbers SET status = 'in_transit', arrived_at = NULL WHERE id = 10");
  ok("receive_package", J(R"({"trackingId": 10, "items": []})"));
  EXPECT_EQ(contents(10), "[]");
  EXPECT_EQ(sql_value("SELECT status FROM tracking_numbers WHERE id = 10"), "arrived");
}

TEST_F(ReceivingTest, FailedReceiptKeepsTheParcelAsItWas) {
  // This receipt gives the parcel contents worth losing. Setting the status back afterwards makes
  // a stray arrival mark from the failing call visible too.
  ok("receive_package", J(R"({"trackingId": 10, "items": [{"product_id": 1, "quantity": 2}]})"));
  sql("UPDATE tracking_numbers SET status = 'in_transit', arrived_at = NULL WHERE id = 10");

  // The third line names no product: nothing of the call survives.
  EXPECT_EQ(err("receive_package", J(R"({"trackingId": 10, "items": [{"product_id": 2, "quantity": 1},
      {"product_id": 3, "quantity": 1}, {"product_id": 99, "quantity": 1}]})")),
            "FOREIGN KEY constraint failed");
  // Lines for products 2 and 3 were valid by themselves, yet neither is stored, and the earlier
  // row of product 1 is still there.
  EXPECT_EQ(contents(10), "[[1,2.0]]");
  // In SQL, text joined with NULL is NULL, so COALESCE puts "-" for a missing arrival time and
  // keeps the status readable.
  EXPECT_EQ(sql_value("SELECT status || '/' || COALESCE(arrived_at, '-') FROM tracking_numbers WHERE id = 10"),
            "in_transit/-");

  // An unknown parcel fails at its first positive line; without one it is a no-op.
  EXPECT_EQ(err("receive_package", J(R"({"trackingId": 77, "items": [{"product_id": 1, "quantity": 1}]})")),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(ok("receive_package", J(R"({"trackingId": 77, "items": [{"product_id": 1, "quantity": 0}]})")), nullptr);
  // The one row left is the first receipt of parcel 10; none of the calls after it added or
  // removed anything.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM package_items"), 1);
}

TEST_F(ReceivingTest, ReceiveBatchItemsBooksEveryNonZeroLine) {
  // Here a negative line is kept, unlike in receive_package, and only the line of 0 is dropped.
  // Two lines for product 1 stay two rows and are not added up.
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 1, "quantity": 3},
      {"product_id": 2, "quantity": 0}, {"product_id": 1, "quantity": 2}, {"product_id": 3, "quantity": -1}]})"));
  EXPECT_EQ(sql_value("SELECT group_concat(product_id || ':' || quantity, ' ') FROM "
                      "(SELECT * FROM batch_received_items WHERE batch_id = 1 ORDER BY id)"),
            "1:3.0 1:2.0 3:-1.0");
  // An empty list changes nothing, whereas for receive_package it clears the parcel.
  EXPECT_EQ(ok("receive_batch_items", J(R"({"batchId": 1, "items": []})")), nullptr);

  // The line for product 2 is valid but falls together with the one for the unknown product 99.
  // The call after it fails on its batch instead.
  EXPECT_EQ(err("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 2, "quantity": 1},
      {"product_id": 99, "quantity": 1}]})")),
            "FOREIGN KEY constraint failed");
  EXPECT_EQ(err("receive_batch_items", J(R"({"batchId": 9, "items": [{"product_id": 2, "quantity": 1}]})")),
            "FOREIGN KEY constraint failed");
  // These are the three rows of the first call, which shows that both failures left none behind.
  EXPECT_EQ(sql_value("SELECT COUNT(*) FROM batch_received_items"), 3);
}

}  // namespace
}  // namespace vexa::testing
