// A batch's lines as the receiving screens count them: ordered and counted
// quantities per product, and the commands that overwrite or remove a count.
#include "commands/reconcile/diff.h"
#include "commands/reconcile/reconcile.h"

namespace vexa {

namespace {

constexpr const char* kGetBatchInboundItems = R"SQL(
SELECT
    bei.id,
    p.id, p.name, p.barcode,
    bei.expected_qty, COALESCE(bei.purchase_price, p.purchase_price),
    COALESCE(bri_agg.qty, 0) as arrived
FROM (
    SELECT DISTINCT product_id FROM batch_expected_items WHERE batch_id=?1
    UNION
    SELECT DISTINCT product_id FROM batch_received_items WHERE batch_id=?1
) AS all_p
JOIN products p ON all_p.product_id = p.id
LEFT JOIN batch_expected_items bei ON p.id=bei.product_id AND bei.batch_id=?1
LEFT JOIN (
    SELECT product_id, SUM(quantity) as qty FROM batch_received_items WHERE batch_id=?1 GROUP BY product_id
) bri_agg ON p.id=bri_agg.product_id
ORDER BY p.name
)SQL";

constexpr const char* kClearReceived = "DELETE FROM batch_received_items WHERE batch_id=?1 AND product_id=?2";
constexpr const char* kInsertReceived =
    "INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (?1, ?2, ?3)";
constexpr const char* kDeleteExpectedLine = "DELETE FROM batch_expected_items WHERE batch_id=?1 AND product_id=?2";

Result get_batch_inbound_items(Conn& c, const Args& a) {
  auto rows = c.records(kGetBatchInboundItems,
                        {{"expected_item_id", Col::OptInt},
                         {"product_id", Col::Int},
                         {"product_name", Col::Text},
                         {"barcode", Col::OptText},
                         {"expected_qty", Col::OptReal},
                         {"purchase_price", Col::OptReal},
                         {"arrived_qty", Col::Real}},
                        a.i64(0));
  if (!rows.ok()) return rows;
  return with_diffs(std::move(rows.value()));
}

Result set_batch_received_qty(Conn& c, const Args& a) {
  const std::int64_t batch = a.i64(0), product = a.i64(1);
  const double qty = a.f64(2);
  if (auto r = c.run(kClearReceived, batch, product); !r.ok()) return r;
  if (qty > 0) return c.run(kInsertReceived, batch, product, qty);
  return Json(nullptr);
}

Result delete_batch_item_row(Conn& c, const Args& a) {
  if (auto r = c.run(kDeleteExpectedLine, a.i64(0), a.i64(1)); !r.ok()) return r;
  return c.run(kClearReceived, a.i64(0), a.i64(1));
}

}  // namespace

void register_inbound_items(Registry& reg) {
  // Every product ordered in or counted into the batch, by name, with ordered,
  // counted (parcels not included) and their difference.
  reg.read("get_batch_inbound_items", {arg::i64("batchId")}, get_batch_inbound_items);
  // Replaces the product's counted rows in the batch by one row of `qty`, or
  // by none when `qty` is 0 or less.
  reg.write("set_batch_received_qty", {arg::i64("batchId"), arg::i64("productId"), arg::f64("qty")},
            set_batch_received_qty);
  // Removes the product from the batch: its ordered line and all its counts.
  reg.write("delete_batch_item_row", {arg::i64("batchId"), arg::i64("productId")}, delete_batch_item_row);
}

}  // namespace vexa
