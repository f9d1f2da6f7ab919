// A batch's lines with ordered and counted quantities, the edits of the
// counts, and the comparison of ordered against arrived by parcel and count.
#include "fixture.h"

namespace vexa::testing {
namespace {

// Compares what a batch ordered with what came in, through two commands that count differently.
// get_batch_inbound_items sets the ordered lines beside the counted rows alone, while
// get_batch_reconcile also adds the contents of arrived parcels. In the seed, batch 1 orders 10 of
// product 1 and 5 of product 2, and products 3 and 4 are not ordered there, so they show how extra
// goods are listed. Batch 2 is there to show that edits of batch 1 stay within it.
class ReconcileTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    sql(R"SQL(
      INSERT INTO products (id, name, barcode, purchase_price) VALUES
        (1, 'A苹果', '690001', 3.5), (2, 'B香蕉', NULL, NULL), (3, 'C橙子', NULL, 8), (4, 'D梨', NULL, NULL);
      INSERT INTO purchase_batches (id) VALUES (1), (2);
      INSERT INTO batch_expected_items (id, batch_id, product_id, expected_qty, purchase_price) VALUES
        (11, 1, 1, 10, 4), (12, 1, 2, 5, NULL), (21, 2, 3, 1, NULL);
    )SQL");
  }

  // Gives the single rows as text, such as "[3.0,2.0]", and not their sum, so a test can tell one
  // replaced row from several that add up to the same. No rows give "[]".
  Json received_rows(int batch, int product) {
    return sql_value("SELECT json_group_array(quantity) FROM (SELECT quantity FROM batch_received_items WHERE batch_id = " +
                     std::to_string(batch) + " AND product_id = " + std::to_string(product) + " ORDER BY id)");
  }
};

TEST_F(ReconcileTest, InboundItemsListOrderedAndCountedSideBySide) {
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 1, "quantity": 3}, {"product_id": 1, "quantity": 2},
      {"product_id": 3, "quantity": 2}, {"product_id": 2, "quantity": -1}]})"));
  // Parcels do not count here.
  sql("INSERT INTO tracking_numbers (id, batch_id, number, status) VALUES (5, 1, 'P1', 'arrived');"
      "INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (5, 1, 100)");
  // Product 1 was counted 3 + 2 = 5 against 10, so diff is -5; product 2 has -1 against 5, so -6.
  // Product 3 has no order line, so expected_qty is null and diff is the count itself. The price
  // is the order line's (4, not the product's 3.5), and for product 3 it is the product's own 8.
  EXPECT_EQ(ok("get_batch_inbound_items", J(R"({"batchId": 1})")), J(R"([
    {"expected_item_id": 11, "product_id": 1, "product_name": "A苹果", "barcode": "690001", "expected_qty": 10.0,
     "purchase_price": 4.0, "arrived_qty": 5.0, "diff": -5.0},
    {"expected_item_id": 12, "product_id": 2, "product_name": "B香蕉", "barcode": null, "expected_qty": 5.0,
     "purchase_price": null, "arrived_qty": -1.0, "diff": -6.0},
    {"expected_item_id": null, "product_id": 3, "product_name": "C橙子", "barcode": null, "expected_qty": null,
     "purchase_price": 8.0, "arrived_qty": 2.0, "diff": 2.0}])"));
  EXPECT_EQ(ok("get_batch_inbound_items", J(R"({"batchId": 99})")), Json::array());
}

TEST_F(ReconcileTest, SetReceivedQtyReplacesTheCountsOfOneProduct) {
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 1, "quantity": 3}, {"product_id": 1, "quantity": 2}]})"));
  // The same product counted in another batch must keep its 7 when batch 1 is set.
  ok("receive_batch_items", J(R"({"batchId": 2, "items": [{"product_id": 1, "quantity": 7}]})"));
  ok("set_batch_received_qty", J(R"({"batchId": 1, "productId": 1, "qty": 4})"));
  EXPECT_EQ(received_rows(1, 1), "[4.0]");
  EXPECT_EQ(received_rows(2, 1), "[7.0]");

  // A negative quantity removes the rows and stores none, although receive_batch_items does store
  // negative lines.
  ok("set_batch_received_qty", J(R"({"batchId": 1, "productId": 1, "qty": -2})"));
  EXPECT_EQ(received_rows(1, 1), "[]");

  // Not ordered and set to 0: the product leaves the batch's lines.
  ok("set_batch_received_qty", J(R"({"batchId": 1, "productId": 4, "qty": 1})"));
  EXPECT_EQ(ok("get_batch_inbound_items", J(R"({"batchId": 1})")).size(), 3u);
  // Products 1 and 2 stay listed through their order lines even without a count; product 4 was
  // listed for its count alone, so the lines go from 3 to 2.
  ok("set_batch_received_qty", J(R"({"batchId": 1, "productId": 4, "qty": 0})"));
  EXPECT_EQ(ok("get_batch_inbound_items", J(R"({"batchId": 1})")).size(), 2u);
}

TEST_F(ReconcileTest, FailedSetKeepsTheOldRows) {
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 2, "quantity": 3}, {"product_id": 2, "quantity": 2}]})"));
  // The trigger makes the insert of the new row fail with a message of its own. The old 3 and 2
  // must then still be two rows in their old order, which a replacement stopped halfway would not
  // leave.
  sql("CREATE TRIGGER refuse_99 BEFORE INSERT ON batch_received_items WHEN NEW.quantity = 99 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(err("set_batch_received_qty", J(R"({"batchId": 1, "productId": 2, "qty": 99})")), "refused");
  EXPECT_EQ(received_rows(1, 2), "[3.0,2.0]");
  EXPECT_EQ(err("set_batch_received_qty", J(R"({"batchId": 1, "productId": 42, "qty": 1})")),
            "FOREIGN KEY constraint failed");
}

TEST_F(ReconcileTest, DeleteBatchItemRowRemovesOrderedAndCounted) {
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 1, "quantity": 3}]})"));
  ok("receive_batch_items", J(R"({"batchId": 2, "items": [{"product_id": 1, "quantity": 1}]})"));
  EXPECT_EQ(ok("delete_batch_item_row", J(R"({"batchId": 1, "productId": 1})")), nullptr);
  // If the count had stayed behind, product 1 would still be listed as goods that were not
  // ordered, so a single line shows that both the order line and the count are gone.
  const Json lines = ok("get_batch_inbound_items", J(R"({"batchId": 1})"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["product_id"], 2);
  EXPECT_EQ(received_rows(2, 1), "[1.0]");
}

TEST_F(ReconcileTest, ReconcileCountsParcelsOfArrivedNumbersAndCounts) {
  // The parcels are inserted out of order, yet the pending numbers come back as N6, N7. N6 holds 9
  // of product 4 but has not arrived, and N8 belongs to batch 2, so neither may add to the arrived
  // quantities.
  sql(R"SQL(
    INSERT INTO tracking_numbers (id, batch_id, number, status) VALUES
      (7, 1, 'N7', 'in_transit'), (5, 1, 'N5', 'arrived'), (6, 1, 'N6', 'in_transit'), (8, 2, 'N8', 'arrived');
    INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES
      (5, 1, 4), (6, 4, 9), (8, 1, 50), (5, 2, 7);
  )SQL");
  ok("receive_batch_items", J(R"({"batchId": 1, "items": [{"product_id": 1, "quantity": 3}, {"product_id": 3, "quantity": 2}]})"));
  // Product 1 has 4 from parcel N5 and 3 counted, 7 against 10, so diff is -3. Product 2 has 7
  // from the parcel against 5. Product 4 is listed because parcel N6 names it, though nothing of
  // it has arrived. Goods that were not ordered show 0.0 as expected here, not null as in the
  // inbound lines.
  EXPECT_EQ(ok("get_batch_reconcile", J(R"({"batchId": 1})")), J(R"({
    "batch_id": 1, "total_tracking": 3, "arrived_tracking": 1, "pending_numbers": ["N6", "N7"],
    "items": [
      {"product_id": 1, "product_name": "A苹果", "expected_qty": 10.0, "arrived_qty": 7.0, "diff": -3.0},
      {"product_id": 2, "product_name": "B香蕉", "expected_qty": 5.0, "arrived_qty": 7.0, "diff": 2.0},
      {"product_id": 3, "product_name": "C橙子", "expected_qty": 0.0, "arrived_qty": 2.0, "diff": 2.0},
      {"product_id": 4, "product_name": "D梨", "expected_qty": 0.0, "arrived_qty": 0.0, "diff": 0.0}]})"));
  // An unknown batch is not an error: the answer repeats the id asked for, with zero counts and
  // empty lists.
  EXPECT_EQ(ok("get_batch_reconcile", J(R"({"batchId": 99})")),
            J(R"({"batch_id": 99, "total_tracking": 0, "arrived_tracking": 0, "pending_numbers": [], "items": []})"));
}

}  // namespace
}  // namespace vexa::testing
