// The history lists: goods booked in by count or by hand, and purchase orders
// past the draft stage with their value and a one-line summary.
//
// get_inbound_records answers what this statement answers:
//
//   SELECT id, date, product_name, quantity, source, source_type FROM (
//       SELECT bri.id, bri.received_at AS date, p.name AS product_name, bri.quantity,
//           COALESCE(s.name, '') || replace(substr(b.created_at, 6, 5), '-', '') AS source,
//           'batch' AS source_type
//       FROM batch_received_items bri
//       JOIN products p ON bri.product_id = p.id
//       JOIN purchase_batches b ON bri.batch_id = b.id
//       LEFT JOIN suppliers s ON b.supplier_id = s.id
//       UNION ALL
//       SELECT mse.id, mse.created_at, p.name, mse.quantity,
//           '手动入库', 'manual'
//       FROM manual_stock_entries mse
//       JOIN products p ON mse.product_id = p.id
//   )
//   ORDER BY date DESC
//
// and get_purchase_records what this one answers:
//
//   SELECT
//       b.id, b.created_at, s.name,
//       COUNT(DISTINCT bei.product_id) AS product_count,
//       COALESCE(SUM(bei.expected_qty * COALESCE(bei.purchase_price, 0)), 0) AS total_value,
//       COALESCE(b.archived, 0) AS archived,
//       GROUP_CONCAT(p.name || '：' || CAST(COALESCE(bei.expected_qty, 0) AS INTEGER), '，') AS item_summary
//   FROM purchase_batches b
//   LEFT JOIN suppliers s ON b.supplier_id = s.id
//   LEFT JOIN batch_expected_items bei ON b.id = bei.batch_id
//   LEFT JOIN products p ON bei.product_id = p.id
//   WHERE COALESCE(b.status, 'in_transit') != 'draft' OR COALESCE(b.archived, 0) = 1
//   GROUP BY b.id
//   ORDER BY b.created_at DESC
//
// but from plain scans: on years of receipts the joins spend their time
// looking up a product, an order and a supplier for every row and sorting rows
// that carry all their texts. Here names and order sources are read once,
// every row refers to them, and only small rows are sorted. Sums stay
// SQLite's own, over the lines in the order the join meets them.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json_text.h"
#include "commands/inventory/inventory.h"
#include "commands/rows_by_id.h"
#include "commands/text_block.h"

namespace vexa {

namespace {

constexpr const char* kProductNames = "SELECT id, name FROM products";
// Each order's part of a receipt's source: supplier name and the order's MMDD.
constexpr const char* kOrderSources = R"SQL(
SELECT b.id, COALESCE(s.name, '') || replace(substr(b.created_at, 6, 5), '-', '')
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
)SQL";
// Both in table order, as the statement's joins read them.
constexpr const char* kCountedRows =
    "SELECT id, received_at, product_id, quantity, batch_id FROM batch_received_items ORDER BY id";
constexpr const char* kManualRows = "SELECT id, created_at, product_id, quantity FROM manual_stock_entries ORDER BY id";
// At least the number of rows of both (ids are never reused), from the tables' ends alone.
constexpr const char* kInboundBound = R"SQL(
SELECT (SELECT COALESCE(MAX(id), 0) FROM batch_received_items) + (SELECT COALESCE(MAX(id), 0) FROM manual_stock_entries)
)SQL";

constexpr const char* kOrderHeads = R"SQL(
SELECT b.id, b.created_at, s.name, COALESCE(b.archived, 0)
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
WHERE COALESCE(b.status, 'in_transit') != 'draft' OR COALESCE(b.archived, 0) = 1
ORDER BY b.id
)SQL";
// Both read an order's lines by product, as the join does (the covering index
// of the order lines); the ordered lines also give the count of distinct
// products.
constexpr const char* kOrderTotals = R"SQL(
SELECT batch_id, SUM(expected_qty * COALESCE(purchase_price, 0))
FROM batch_expected_items
GROUP BY batch_id
)SQL";
constexpr const char* kOrderLines = R"SQL(
SELECT batch_id, product_id, CAST(COALESCE(expected_qty, 0) AS INTEGER)
FROM batch_expected_items
ORDER BY batch_id, product_id
)SQL";

using Names = IdTable<TextRef>;

// id → text of a two-column statement; rows whose text is null are left out.
Outcome<bool> read_texts(Conn& c, const char* sql, TextBlock& texts, Names& into) {
  return c.feed(sql, [&](const RowValues& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.is_null(1)) return true;
    auto t = texts.add_column(s, 1, false);
    if (!t.ok()) return Outcome<bool>::error_of(t);
    into.put(s.i64(0), *t);
    return true;
  });
}

const TextRef* find_text(const Names& names, const RowValues& s, int col) {
  if (s.type(col) != SQLITE_INTEGER) return nullptr;
  return names.find(s.i64(col));
}

struct InboundRow {
  std::int64_t id = 0;
  TimeRef date;
  TextRef product_name, source;  // source null: a manual entry
  double quantity = 0;
};

Outcome<bool> read_inbound(Conn& c, const char* sql, const Names& names, const Names* sources, TextBlock& texts,
                           std::vector<InboundRow>& rows) {
  return c.feed(sql, [&](const RowValues& s) -> Outcome<bool> {
    const TextRef* name = find_text(names, s, 2);
    const TextRef* source = sources ? find_text(*sources, s, 4) : nullptr;
    if (name == nullptr || (sources && source == nullptr)) return true;  // the joins leave it out
    InboundRow row;
    row.product_name = *name;
    if (source) row.source = *source;
    auto id = s.read_i64(0);
    if (!id.ok()) return Outcome<bool>::error_of(id);
    row.id = *id;
    auto date = texts.add_time(s, 1);
    if (!date.ok()) return Outcome<bool>::error_of(date);
    row.date = *date;
    auto qty = s.read_f64(3);
    if (!qty.ok()) return Outcome<bool>::error_of(qty);
    row.quantity = *qty;
    rows.push_back(row);
    return true;
  });
}

Result get_inbound_records(Conn& c, const Args&) {
  TextBlock texts;
  Names names, sources;
  if (auto r = read_texts(c, kProductNames, texts, names); !r.ok()) return r.as_error();
  if (auto r = read_texts(c, kOrderSources, texts, sources); !r.ok()) return r.as_error();
  std::vector<InboundRow> rows;
  auto bound = row_bound(c, kInboundBound);
  if (!bound.ok()) return bound.as_error();
  rows.reserve(*bound);
  if (auto r = read_inbound(c, kCountedRows, names, &sources, texts, rows); !r.ok()) return r.as_error();
  if (auto r = read_inbound(c, kManualRows, names, nullptr, texts, rows); !r.ok()) return r.as_error();
  // Newest first; rows of the same time keep the order they were read in, as
  // the statement's sort leaves them.
  const auto order = newest_first(rows, texts, [](const InboundRow& r) { return r.date; });

  return write_list(rows, order, texts.size() + rows.size() * 180, [&](JsonTextWriter& out, const InboundRow& r) {
    const bool manual = r.source.size == TextRef::kNull;
    out.raw("{\"id\":");
    out.number(r.id);
    out.raw(",\"date\":");
    texts.write(out, r.date);
    out.raw(",\"product_name\":");
    texts.write(out, r.product_name);
    out.raw(",\"qty\":");
    out.number(r.quantity);
    out.raw(",\"source\":");
    if (manual) out.string("手动入库");
    else texts.write(out, r.source);
    out.raw(manual ? ",\"source_type\":\"manual\"}" : ",\"source_type\":\"batch\"}");
  });
}

struct OrderRow {
  std::int64_t id = 0;
  TimeRef date;
  TextRef supplier_name, summary;
  std::int64_t product_count = 0;
  double total_value = 0;  // COALESCE(…, 0) read as a number
  bool archived = false;
};

Outcome<bool> read_orders(Conn& c, TextBlock& texts, std::vector<OrderRow>& orders) {
  return c.feed(kOrderHeads, [&](const RowValues& s) -> Outcome<bool> {
    OrderRow row;
    auto id = s.read_i64(0);
    if (!id.ok()) return Outcome<bool>::error_of(id);
    row.id = *id;
    auto date = texts.add_time(s, 1);
    if (!date.ok()) return Outcome<bool>::error_of(date);
    row.date = *date;
    auto supplier = texts.add_column(s, 2, true);
    if (!supplier.ok()) return Outcome<bool>::error_of(supplier);
    row.supplier_name = *supplier;
    auto archived = s.read_i64(3);
    if (!archived.ok()) return Outcome<bool>::error_of(archived);
    row.archived = *archived != 0;
    orders.push_back(row);
    return true;
  });
}

Outcome<bool> add_order_totals(Conn& c, std::vector<OrderRow>& orders) {
  ForwardFinder finder(orders);
  return c.feed(kOrderTotals, [&](const RowValues& s) -> Outcome<bool> {
    OrderRow* order = s.type(0) == SQLITE_INTEGER ? finder.find(s.i64(0)) : nullptr;
    if (order == nullptr || s.is_null(1)) return true;
    auto total = s.read_f64(1);
    if (!total.ok()) return Outcome<bool>::error_of(total);
    order->total_value = *total;
    return true;
  });
}

// The lines come order by order and by product, so each summary and count is
// complete when the next order's lines begin.
Outcome<bool> add_order_summaries(Conn& c, const Names& names, std::vector<OrderRow>& orders, TextBlock& texts) {
  ForwardFinder finder(orders);
  OrderRow* order = nullptr;
  std::int64_t order_id = 0;
  std::optional<std::int64_t> last_product;
  std::string summary;
  auto finish = [&]() -> Outcome<bool> {
    if (order != nullptr && !summary.empty()) {
      auto kept = texts.add(summary);
      if (!kept.ok()) return Outcome<bool>::error_of(kept);
      order->summary = *kept;
    }
    summary.clear();
    return true;
  };
  auto read = c.feed(kOrderLines, [&](const RowValues& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER) return true;
    if (order == nullptr || order_id != s.i64(0)) {
      if (auto r = finish(); !r.ok()) return r;
      order_id = s.i64(0);
      order = finder.find(order_id);
      last_product.reset();
    }
    if (order != nullptr && s.type(1) == SQLITE_INTEGER && last_product != s.i64(1)) {
      ++order->product_count;
      last_product = s.i64(1);
    }
    const TextRef* name = find_text(names, s, 1);
    if (order == nullptr || name == nullptr) return true;  // no product: nothing for the summary
    if (!summary.empty()) summary += "，";
    summary.append(texts.view(*name)).append("：").append(std::to_string(s.i64(2)));
    return true;
  });
  if (!read.ok()) return read;
  return finish();
}

Result get_purchase_records(Conn& c, const Args&) {
  TextBlock texts;
  Names names;
  std::vector<OrderRow> orders;
  if (auto r = read_texts(c, kProductNames, texts, names); !r.ok()) return r.as_error();
  if (auto r = read_orders(c, texts, orders); !r.ok()) return r.as_error();
  if (auto r = add_order_totals(c, orders); !r.ok()) return r.as_error();
  if (auto r = add_order_summaries(c, names, orders, texts); !r.ok()) return r.as_error();
  const auto order = newest_first(orders, texts, [](const OrderRow& r) { return r.date; });

  return write_list(orders, order, texts.size() + orders.size() * 160, [&](JsonTextWriter& out, const OrderRow& r) {
    out.raw("{\"id\":");
    out.number(r.id);
    out.raw(",\"created_at\":");
    texts.write(out, r.date);
    out.raw(",\"supplier_name\":");
    texts.write(out, r.supplier_name);
    out.raw(",\"product_count\":");
    out.number(r.product_count);
    out.raw(",\"total_value\":");
    out.number(r.total_value);
    out.raw(r.archived ? ",\"archived\":true" : ",\"archived\":false");
    out.raw(",\"item_summary\":");
    texts.write(out, r.summary);
    out.raw("}");
  });
}

}  // namespace

void register_records(Registry& reg) {
  // Counted receipts (source: supplier name + order MMDD) and manual entries
  // ("手动入库"), newest first.
  reg.read("get_inbound_records", {}, get_inbound_records);
  // Orders that left the draft stage, and archived drafts, newest first, with
  // product count, ordered value and "name：qty，…" summary.
  reg.read("get_purchase_records", {}, get_purchase_records);
}

}  // namespace vexa
