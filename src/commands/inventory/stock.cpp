// get_stock: one row per product with stock, goods in transit, their value
// and the moving average cost, all derived from the recorded movements.
#include "commands/inventory/cost.h"
#include "commands/inventory/inventory.h"

#include <algorithm>

namespace vexa {

namespace {

// Goods in transit are counted per order line, like their value: each line of
// an open order contributes what is still missing in that order,
// max(0, ordered − that order's arrived parcels − counted into it). Parcels of
// other (archived) orders and over-deliveries elsewhere do not offset it.
constexpr const char* kStockRows = R"SQL(
SELECT p.id, p.name, p.alert_threshold,
    COALESCE(SUM(pi.quantity),0) + COALESCE(bri_all.batch_qty,0) + COALESCE(me.manual_qty,0) - COALESCE(si.sold_qty,0) AS stock,
    COALESCE(biv.qty, 0) AS intransit,
    p.barcode, p.purchase_price, p.default_sell_price,
    COALESCE(biv.value, 0) AS intransit_value
FROM products p
LEFT JOIN package_items pi ON p.id = pi.product_id
    AND pi.tracking_number_id IN (SELECT id FROM tracking_numbers WHERE status='arrived')
LEFT JOIN (
    SELECT product_id, SUM(quantity) as batch_qty FROM batch_received_items GROUP BY product_id
) bri_all ON p.id = bri_all.product_id
LEFT JOIN (
    SELECT product_id, SUM(quantity) as manual_qty FROM manual_stock_entries GROUP BY product_id
) me ON p.id = me.product_id
LEFT JOIN (
    SELECT product_id, SUM(quantity) as sold_qty FROM sale_items GROUP BY product_id
) si ON p.id = si.product_id
LEFT JOIN (
    -- 在途：每个在途批次的每一行按该批次自己的到货算缺口，数量与总价（按该行进货价）一起加总
    SELECT bei3.product_id,
        SUM(
            MAX(0, bei3.expected_qty - COALESCE(pi_arr.qty, 0) - COALESCE(bri_row.qty, 0))
        ) AS qty,
        SUM(
            MAX(0, bei3.expected_qty - COALESCE(pi_arr.qty, 0) - COALESCE(bri_row.qty, 0))
            * COALESCE(bei3.purchase_price, 0)
        ) AS value
    FROM batch_expected_items bei3
    JOIN purchase_batches pb ON bei3.batch_id = pb.id
    LEFT JOIN (
        SELECT tn.batch_id, pi2.product_id, SUM(pi2.quantity) AS qty
        FROM package_items pi2 JOIN tracking_numbers tn ON pi2.tracking_number_id = tn.id
        WHERE tn.status = 'arrived'
        GROUP BY tn.batch_id, pi2.product_id
    ) pi_arr ON pi_arr.batch_id = bei3.batch_id AND pi_arr.product_id = bei3.product_id
    LEFT JOIN (
        SELECT batch_id, product_id, SUM(quantity) AS qty FROM batch_received_items GROUP BY batch_id, product_id
    ) bri_row ON bri_row.batch_id = bei3.batch_id AND bri_row.product_id = bei3.product_id
    WHERE pb.status = 'in_transit' AND COALESCE(pb.archived, 0) = 0
    GROUP BY bei3.product_id
) biv ON p.id = biv.product_id
GROUP BY p.id
ORDER BY p.name
)SQL";

constexpr const char* kFallbackCosts = "SELECT id, COALESCE(purchase_price, 0.0) FROM products";

// Counted receipts, costed at their order line's price as it is now.
constexpr const char* kReceivedMoves = R"SQL(
SELECT bri.product_id, bri.received_at, bri.quantity, bei.purchase_price
FROM batch_received_items bri
LEFT JOIN batch_expected_items bei
    ON bei.batch_id = bri.batch_id AND bei.product_id = bri.product_id
)SQL";

constexpr const char* kManualMoves = "SELECT product_id, created_at, quantity, purchase_price FROM manual_stock_entries";

constexpr const char* kParcelMoves = R"SQL(
SELECT pi.product_id, COALESCE(tn.arrived_at, pb.created_at), pi.quantity
FROM package_items pi
JOIN tracking_numbers tn ON pi.tracking_number_id = tn.id
JOIN purchase_batches pb ON tn.batch_id = pb.id
WHERE tn.status = 'arrived'
)SQL";

constexpr const char* kSaleMoves = R"SQL(
SELECT si.product_id, s.created_at, si.quantity
FROM sale_items si JOIN sales s ON si.sale_id = s.id
)SQL";

// Runs `each` on every row of the statement; the first error ends it.
template <class Each>
Outcome<bool> for_rows(Conn& c, const char* sql, Each each) {
  auto s = c.prepare(sql);
  if (!s.ok()) return Outcome<bool>::error_of(s);
  for (;;) {
    auto more = s->step();
    if (!more.ok() || !*more) return more;
    if (auto r = each(*s); !r.ok()) return r;
  }
}

// Result keys in order, each with the statement column it comes from.
struct StockColumn {
  const char* key;
  int col;
  Col kind;
};
constexpr int kFromCostWalk = -1;
constexpr int kIntransitColumn = 4;
constexpr StockColumn kStockColumns[] = {
    {"product_id", 0, Col::Int},
    {"product_name", 1, Col::Text},
    {"barcode", 5, Col::OptText},
    {"purchase_price", 6, Col::OptReal},
    {"default_sell_price", 7, Col::OptReal},
    {"alert_threshold", 2, Col::OptReal},
    {"stock_qty", 3, Col::Real},
    {"intransit_qty", kIntransitColumn, Col::Real},
    {"avg_cost", kFromCostWalk, Col::Real},
    {"intransit_value", 8, Col::Real},
};

Outcome<Json> stock_row(const Stmt& s) {
  Json row = Json::object();
  for (const auto& [key, col, kind] : kStockColumns) {
    if (col == kFromCostWalk) {
      row[key] = 0.0;
      continue;
    }
    auto v = read_field(s, col, kind);
    // The in-transit figure alone is forgiving: unreadable counts as 0.
    if (!v.ok() && col == kIntransitColumn) v = Json(0.0);
    if (!v.ok()) return v;
    row[key] = std::move(*v);
  }
  row["stock_qty"] = stock::round_tenth(row["stock_qty"].get<double>());
  row["intransit_qty"] = stock::round_tenth(std::max(row["intransit_qty"].get<double>(), 0.0));
  return row;
}

// One movement per row: product id, time text, quantity and, for statements
// with a fourth column, the own unit cost (NULL when absent).
struct MoveSource {
  const char* sql;
  stock::Flow flow;
  bool has_cost;
};

Outcome<bool> collect(Conn& c, const MoveSource& src, stock::MovementLog& log) {
  return for_rows(c, src.sql, [&](const Stmt& s) -> Outcome<bool> {
    auto product = s.read_i64(0);
    if (!product.ok()) return Outcome<bool>::error_of(product);
    auto time = s.read_text(1);
    if (!time.ok()) return Outcome<bool>::error_of(time);
    auto qty = s.read_f64(2);
    if (!qty.ok()) return Outcome<bool>::error_of(qty);
    std::optional<double> cost;
    if (src.has_cost && !s.is_null(3)) {
      auto v = s.read_f64(3);
      if (!v.ok()) return Outcome<bool>::error_of(v);
      cost = *v;
    }
    log.add(*product, *time, *qty, cost, src.flow);
    return true;
  });
}

// The four kinds of movement, collected in this order.
constexpr MoveSource kMoveSources[] = {
    {kReceivedMoves, stock::Flow::In, true},
    {kManualMoves, stock::Flow::In, true},
    {kParcelMoves, stock::Flow::In, false},
    {kSaleMoves, stock::Flow::Out, false},
};

Result get_stock(Conn& c, const Args&) {
  Json rows = Json::array();
  auto read_rows = for_rows(c, kStockRows, [&](const Stmt& s) -> Outcome<bool> {
    auto row = stock_row(s);
    if (!row.ok()) return Outcome<bool>::error_of(row);
    rows.push_back(std::move(*row));
    return true;
  });
  if (!read_rows.ok()) return read_rows.as_error();

  stock::CostTable fallback;
  auto read_fallback = for_rows(c, kFallbackCosts, [&](const Stmt& s) -> Outcome<bool> {
    auto id = s.read_i64(0);
    if (!id.ok()) return Outcome<bool>::error_of(id);
    auto cost = s.read_f64(1);
    if (!cost.ok()) return Outcome<bool>::error_of(cost);
    fallback[*id] = *cost;
    return true;
  });
  if (!read_fallback.ok()) return read_fallback.as_error();

  stock::MovementLog log;
  for (const MoveSource& src : kMoveSources) {
    if (auto r = collect(c, src, log); !r.ok()) return r.as_error();
  }
  const auto averages = log.average_costs(fallback);
  for (auto& row : rows) {
    const auto it = averages.find(row["product_id"].get<std::int64_t>());
    if (it != averages.end()) row["avg_cost"] = it->second;
  }
  return rows;
}

}  // namespace

void register_stock(Registry& reg) {
  // Every product by name: stock (rounded to 0.1), goods in transit per open
  // order line (rounded, never below 0), their value at each line's price, and
  // the moving average cost in time order of all movements.
  reg.read("get_stock", {}, get_stock);
}

}  // namespace vexa
