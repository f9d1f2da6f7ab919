// One batch's ordered quantities against everything that arrived for it: parcel
// contents under its arrived numbers plus what was counted into it.
#include "commands/reconcile/diff.h"
#include "commands/reconcile/reconcile.h"

namespace vexa {

namespace {

// Over no rows COUNT gives 0 but SUM gives NULL, so a batch without tracking numbers has a null
// arrived count.
constexpr const char* kTrackingCounts =
    "SELECT COUNT(*), SUM(CASE WHEN status='arrived' THEN 1 ELSE 0 END) FROM tracking_numbers WHERE batch_id=?1";
constexpr const char* kPendingNumbers =
    "SELECT number FROM tracking_numbers WHERE batch_id=?1 AND status='in_transit' ORDER BY id";

// The union also keeps products that were never ordered, and those found only in a parcel not yet
// arrived, which show 0 from parcels. Counts are summed per product before the join, because each
// parcel row would otherwise repeat them: parcel rows of 3 and 4 with counts of 2 and 1 give 7 + 3
// = 10, while joining the raw counts would give 14 + 6 = 20.
constexpr const char* kReconcileItems = R"SQL(
SELECT
    p.id, p.name,
    COALESCE(bei.expected_qty, 0) as expected,
    COALESCE(SUM(pi.quantity), 0) + COALESCE(bri_agg.arrived_qty, 0) as arrived
FROM (
    SELECT DISTINCT product_id FROM batch_expected_items WHERE batch_id=?1
    UNION
    SELECT DISTINCT pi2.product_id FROM package_items pi2
    JOIN tracking_numbers tn ON pi2.tracking_number_id=tn.id
    WHERE tn.batch_id=?1
    UNION
    SELECT DISTINCT product_id FROM batch_received_items WHERE batch_id=?1
) AS all_products
JOIN products p ON all_products.product_id = p.id
LEFT JOIN batch_expected_items bei ON p.id=bei.product_id AND bei.batch_id=?1
LEFT JOIN package_items pi ON p.id=pi.product_id
    AND pi.tracking_number_id IN (
        SELECT id FROM tracking_numbers WHERE batch_id=?1 AND status='arrived'
    )
LEFT JOIN (
    SELECT product_id, SUM(quantity) as arrived_qty
    FROM batch_received_items WHERE batch_id=?1
    GROUP BY product_id
) bri_agg ON p.id=bri_agg.product_id
GROUP BY p.id
ORDER BY p.name
)SQL";

// Runs three reads in turn and returns the first error, so there is never a partial answer. A
// batch id that matches nothing gives zero counts and empty lists, not an error.
Result get_batch_reconcile(Conn& c, const Args& a) {
  const std::int64_t batch = a.i64(0);
  auto counts = c.first_record(kTrackingCounts, {{"total", Col::Int}, {"arrived", Col::OptInt}}, batch);
  if (!counts.ok()) return counts;
  // Stepped by hand so that the answer holds a flat list of strings, not one object per row.
  auto pending = c.prepare(kPendingNumbers, batch);
  if (!pending.ok()) return pending.as_error();
  Json numbers = Json::array();
  for (;;) {
    auto more = pending->step();
    if (!more.ok()) return more.as_error();
    if (!*more) break;
    auto number = pending->read_text(0);
    if (!number.ok()) return number.as_error();
    numbers.push_back(std::move(*number));
  }
  auto items = c.records(kReconcileItems,
                         {{"product_id", Col::Int},
                          {"product_name", Col::Text},
                          {"expected_qty", Col::Real},
                          {"arrived_qty", Col::Real}},
                         batch);
  if (!items.ok()) return items;

  const Json& arrived = counts.value()["arrived"];
  Json r = Json::object();
  r["batch_id"] = batch;
  r["total_tracking"] = counts.value()["total"];
  // Turns the null sum of a batch without tracking numbers into 0.
  r["arrived_tracking"] = arrived.is_null() ? Json(0) : arrived;
  r["pending_numbers"] = std::move(numbers);
  // Ordered 10, with 7 by parcel and 2 counted, gives arrived 9 and diff -1; a negative diff means
  // goods are short.
  r["items"] = with_diffs(std::move(items.value()));
  return r;
}

}  // namespace

void register_batch_reconcile(Registry& reg) {
  // Tracking counts, the numbers still on the way (order of entry) and, per
  // product by name, ordered against arrived by parcel and by count.
  reg.read("get_batch_reconcile", {arg::i64("batchId")}, get_batch_reconcile);
}

}  // namespace vexa
