// The history lists: goods booked in by count or by hand, and purchase orders
// past the draft stage with their value and a one-line summary.
#include "commands/inventory/inventory.h"

namespace vexa {

namespace {

constexpr const char* kGetInboundRecords = R"SQL(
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

constexpr const char* kGetPurchaseRecords = R"SQL(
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

}  // namespace

void register_records(Registry& reg) {
  // Counted receipts (source: supplier name + order MMDD) and manual entries
  // ("手动入库"), newest first.
  reg.read("get_inbound_records", {}, [](Conn& c, const Args&) -> Result {
    return c.records_text(kGetInboundRecords, {{"id", Col::Int},
                                               {"date", Col::Text},
                                               {"product_name", Col::Text},
                                               {"qty", Col::Real},
                                               {"source", Col::Text},
                                               {"source_type", Col::Text}});
  });
  // Orders that left the draft stage, and archived drafts, newest first, with
  // product count, ordered value and "name：qty，…" summary.
  reg.read("get_purchase_records", {}, [](Conn& c, const Args&) -> Result {
    return c.records_text(kGetPurchaseRecords, {{"id", Col::Int},
                                                {"created_at", Col::Text},
                                                {"supplier_name", Col::OptText},
                                                {"product_count", Col::Int},
                                                {"total_value", Col::Real},
                                                {"archived", Col::Bool},
                                                {"item_summary", Col::OptText}});
  });
}

}  // namespace vexa
