#include "store/indexes.h"

namespace vexa {

const char* const kStartupIndexes[5] = {
    // A sale's lines: get_sales, get_sale_items, and the cascade of delete_sale and
    // update_sale_items. It covers every column get_sales reads, in the table's
    // column order: the same entries, in the same order, as the automatic index
    // SQLite would otherwise build for get_sales on every call, so the lines
    // inside each summary keep their order.
    "CREATE INDEX IF NOT EXISTS idx_sale_items_sale ON sale_items(sale_id, product_id, quantity, unit_price)",
    // a parcel's contents: scans, receipts, reconciliation, goods in transit
    "CREATE INDEX IF NOT EXISTS idx_package_items_tracking ON package_items(tracking_number_id)",
    // An order's lines with every column the purchase records read, in the
    // order of the table's UNIQUE(batch_id, product_id) key, so the records are
    // summed in the same order with or without it.
    "CREATE INDEX IF NOT EXISTS idx_batch_expected_items_lines ON batch_expected_items(batch_id, product_id, expected_qty, purchase_price)",
    // an order's parcels
    "CREATE INDEX IF NOT EXISTS idx_tracking_numbers_batch ON tracking_numbers(batch_id)",
    // an order's counted rows, per product
    "CREATE INDEX IF NOT EXISTS idx_batch_received_items_batch ON batch_received_items(batch_id, product_id)",
};

void create_startup_indexes(Conn& conn) {
  for (const char* sql : kStartupIndexes) (void)conn.run(sql);
}

}  // namespace vexa
