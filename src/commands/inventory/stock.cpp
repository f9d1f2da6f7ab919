// get_stock: one row per product with stock, goods in transit, their value
// and the moving average cost, all derived from the recorded movements.
//
// Each movement table is read once: the same rows feed both the stock sums
// and the cost walk, so the figures come from one pass instead of one
// aggregate per table plus a second read for the walk.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "commands/inventory/cost.h"
#include "commands/inventory/inventory.h"
#include "commands/rows_by_id.h"

namespace vexa {

namespace {

// Products by name with their goods in transit. Those are counted per order
// line, like their value: each line of an open order contributes what is still
// missing in that order, max(0, ordered − that order's arrived parcels −
// counted into it). Parcels of other (archived) orders and over-deliveries
// elsewhere do not offset it. Only open orders' lines are looked at.
constexpr const char* kStockProducts = R"SQL(
SELECT p.id, p.name, p.alert_threshold, p.barcode, p.purchase_price, p.default_sell_price,
    COALESCE(biv.qty, 0) AS intransit,
    COALESCE(biv.value, 0) AS intransit_value
FROM products p
LEFT JOIN (
    -- 在途：每个在途批次的每一行按该批次自己的到货算缺口，数量与总价（按该行进货价）一起加总
    SELECT product_id, SUM(missing) AS qty, SUM(missing * price) AS value
    FROM (
        SELECT bei3.product_id, COALESCE(bei3.purchase_price, 0) AS price,
            MAX(0, bei3.expected_qty
                - COALESCE((SELECT SUM(pi2.quantity)
                            FROM tracking_numbers tn JOIN package_items pi2 ON pi2.tracking_number_id = tn.id
                            WHERE tn.batch_id = bei3.batch_id AND tn.status = 'arrived'
                              AND pi2.product_id = bei3.product_id), 0)
                - COALESCE((SELECT SUM(bri.quantity) FROM batch_received_items bri
                            WHERE bri.batch_id = bei3.batch_id AND bri.product_id = bei3.product_id), 0)) AS missing
        FROM purchase_batches pb
        JOIN batch_expected_items bei3 ON bei3.batch_id = pb.id
        WHERE pb.status = 'in_transit' AND COALESCE(pb.archived, 0) = 0
    )
    GROUP BY product_id
) biv ON p.id = biv.product_id
ORDER BY p.name
)SQL";

// Counted receipts, costed at their order line's price as it is now, as
//
//   SELECT bri.product_id, bri.received_at, bri.quantity, bei.purchase_price
//   FROM batch_received_items bri
//   LEFT JOIN batch_expected_items bei
//       ON bei.batch_id = bri.batch_id AND bei.product_id = bri.product_id
//
// gives them (receipts in table order), from two scans: the prices are looked
// up in memory, not in the index once for every receipt. An order has at most
// one line per product.
constexpr const char* kLinePrices =
    "SELECT batch_id, product_id, purchase_price FROM batch_expected_items ORDER BY batch_id, product_id";
constexpr const char* kReceivedMoves =
    "SELECT product_id, received_at, quantity, batch_id FROM batch_received_items ORDER BY id";

constexpr const char* kManualMoves = "SELECT product_id, created_at, quantity, purchase_price FROM manual_stock_entries";

// Contents of arrived parcels, at the arrival time or else the order's creation.
constexpr const char* kParcelMoves = R"SQL(
SELECT pi.product_id, COALESCE(tn.arrived_at, pb.created_at), pi.quantity
FROM package_items pi
JOIN tracking_numbers tn ON pi.tracking_number_id = tn.id
JOIN purchase_batches pb ON tn.batch_id = pb.id
WHERE tn.status = 'arrived'
)SQL";

// Sales lines at their sale's time, as
//
//   SELECT si.product_id, s.created_at, si.quantity
//   FROM sale_items si JOIN sales s ON si.sale_id = s.id
//
// gives them (lines in table order), from two scans: each sale's time is read
// and packed once, not looked up again for every line.
constexpr const char* kSaleTimes = "SELECT id, created_at FROM sales";
constexpr const char* kSaleMoves = "SELECT product_id, sale_id, quantity FROM sale_items ORDER BY id";

// An upper bound of the movements to come, from the newest ids (never reused,
// so never below the number of rows); read from the ends of the tables alone.
constexpr const char* kMovementBound = R"SQL(
SELECT (SELECT COALESCE(MAX(id), 0) FROM batch_received_items) + (SELECT COALESCE(MAX(id), 0) FROM manual_stock_entries)
     + (SELECT COALESCE(MAX(id), 0) FROM package_items) + (SELECT COALESCE(MAX(id), 0) FROM sale_items)
)SQL";

// Result keys in order, each with the statement column it comes from.
struct StockColumn {
  const char* key;
  int col;
  Col kind;
};
constexpr int kFromMovements = -1;
constexpr int kPurchasePriceColumn = 4;
constexpr int kIntransitColumn = 6;
constexpr StockColumn kStockColumns[] = {
    {"product_id", 0, Col::Int},
    {"product_name", 1, Col::Text},
    {"barcode", 3, Col::OptText},
    {"purchase_price", kPurchasePriceColumn, Col::OptReal},
    {"default_sell_price", 5, Col::OptReal},
    {"alert_threshold", 2, Col::OptReal},
    {"stock_qty", kFromMovements, Col::Real},
    {"intransit_qty", kIntransitColumn, Col::Real},
    {"avg_cost", kFromMovements, Col::Real},
    {"intransit_value", 7, Col::Real},
};

Outcome<Json> stock_row(const Stmt& s) {
  Json row = Json::object();
  for (const auto& [key, col, kind] : kStockColumns) {
    if (col == kFromMovements) {
      row[key] = 0.0;
      continue;
    }
    auto v = read_field(s, col, kind);
    // The in-transit figure alone is forgiving: unreadable counts as 0.
    if (!v.ok() && col == kIntransitColumn) v = Json(0.0);
    if (!v.ok()) return v;
    row[key] = std::move(*v);
  }
  row["intransit_qty"] = stock::round_tenth(std::max(row["intransit_qty"].get<double>(), 0.0));
  return row;
}

// Reads product id, time text and quantity of every row in that order, and
// `own_cost(row)`: the movement's own unit cost, absent or an error.
template <class OwnCost>
Outcome<bool> collect(Conn& c, const char* sql, stock::Kind kind, stock::MovementLog& log, OwnCost own_cost) {
  return c.feed(sql, [&](const RowValues& r) -> Outcome<bool> {
    auto product = r.read_i64(0);
    if (!product.ok()) return Outcome<bool>::error_of(product);
    auto time = r.read_text_view(1);
    if (!time.ok()) return Outcome<bool>::error_of(time);
    auto qty = r.read_f64(2);
    if (!qty.ok()) return Outcome<bool>::error_of(qty);
    Outcome<std::optional<double>> cost = own_cost(r);
    if (!cost.ok()) return Outcome<bool>::error_of(cost);
    log.add(*product, *time, *qty, *cost, kind);
    return true;
  });
}

// A unit cost column: NULL for none.
Outcome<std::optional<double>> cost_column(const RowValues& r, int col) {
  if (r.is_null(col)) return std::optional<double>();
  auto v = r.read_f64(col);
  if (!v.ok()) return Outcome<std::optional<double>>::error_of(v);
  return std::optional<double>(*v);
}

Outcome<std::optional<double>> no_cost(const RowValues&) { return std::optional<double>(); }

Outcome<bool> collect_received(Conn& c, stock::MovementLog& log) {
  struct LinePrice {
    std::pair<std::int64_t, std::int64_t> line;  // order, product
    std::optional<double> price;
  };
  std::vector<LinePrice> prices;  // by order, then product
  auto read = c.feed(kLinePrices, [&](const RowValues& r) -> Outcome<bool> {
    if (r.type(0) != SQLITE_INTEGER || r.type(1) != SQLITE_INTEGER) return true;
    auto price = cost_column(r, 2);
    if (!price.ok()) return Outcome<bool>::error_of(price);
    prices.push_back({{r.i64(0), r.i64(1)}, *price});
    return true;
  });
  if (!read.ok()) return read;
  // Each order's lines, found by the order's id rather than searched for
  // among every order's.
  IdTable<std::pair<std::uint32_t, std::uint32_t>> lines_of;
  for (std::uint32_t first = 0, last = 0; first < prices.size(); first = last) {
    while (last < prices.size() && prices[last].line.first == prices[first].line.first) ++last;
    lines_of.put(prices[first].line.first, {first, last});
  }
  auto price_of = [&](const RowValues& r) -> Outcome<std::optional<double>> {
    if (r.type(0) != SQLITE_INTEGER || r.type(3) != SQLITE_INTEGER) return std::optional<double>();
    const auto* lines = lines_of.find(r.i64(3));
    if (lines == nullptr) return std::optional<double>();
    const auto first = prices.begin() + lines->first, last = prices.begin() + lines->second;
    const auto it = std::find_if(first, last, [&](const LinePrice& p) { return p.line.second == r.i64(0); });
    return it != last ? it->price : std::optional<double>();
  };
  return collect(c, kReceivedMoves, stock::Kind::Counted, log, price_of);
}

Outcome<bool> collect_sold(Conn& c, stock::MovementLog& log) {
  IdTable<stock::MovementLog::Time> times;
  std::unordered_map<std::int64_t, std::string> unreadable;  // the error a line of that sale answers
  auto read = c.feed(kSaleTimes, [&](const RowValues& r) -> Outcome<bool> {
    if (r.type(0) != SQLITE_INTEGER) return true;
    auto time = r.read_text_view(1);
    if (!time.ok()) unreadable.emplace(r.i64(0), time.error_text());
    else times.put(r.i64(0), log.time(*time));
    return true;
  });
  if (!read.ok()) return read;
  return c.feed(kSaleMoves, [&](const RowValues& r) -> Outcome<bool> {
    // A line without its sale is left out by the join before anything of it is
    // read; of the others the product, the time and the quantity are read in
    // that order, as the join's columns.
    const bool by_id = r.type(1) == SQLITE_INTEGER;
    const auto* time = by_id ? times.find(r.i64(1)) : nullptr;
    const auto bad = time == nullptr && by_id ? unreadable.find(r.i64(1)) : unreadable.end();
    if (time == nullptr && bad == unreadable.end()) return true;
    auto product = r.read_i64(0);
    if (!product.ok()) return Outcome<bool>::error_of(product);
    if (time == nullptr) return Outcome<bool>::error(bad->second);
    auto qty = r.read_f64(2);
    if (!qty.ok()) return Outcome<bool>::error_of(qty);
    log.add(*product, *time, *qty, std::nullopt, stock::Kind::Sale);
    return true;
  });
}

Result get_stock(Conn& c, const Args&) {
  Json rows = Json::array();
  stock::CostTable fallback;
  auto read_rows = c.for_rows(kStockProducts, [&](const Stmt& s) -> Outcome<bool> {
    auto row = stock_row(s);
    if (!row.ok()) return Outcome<bool>::error_of(row);
    const Json& price = (*row)["purchase_price"];
    fallback[(*row)["product_id"].get<std::int64_t>()] = price.is_null() ? 0.0 : price.get<double>();
    rows.push_back(std::move(*row));
    return true;
  });
  if (!read_rows.ok()) return read_rows.as_error();

  stock::MovementLog log;
  auto bound = row_bound(c, kMovementBound);
  if (!bound.ok()) return bound.as_error();
  log.reserve(*bound);
  // The four kinds of movement, collected in this order.
  if (auto r = collect_received(c, log); !r.ok()) return r.as_error();
  const auto entry_price = [](const RowValues& row) { return cost_column(row, 3); };
  if (auto r = collect(c, kManualMoves, stock::Kind::Manual, log, entry_price); !r.ok()) return r.as_error();
  if (auto r = collect(c, kParcelMoves, stock::Kind::Parcel, log, no_cost); !r.ok()) return r.as_error();
  if (auto r = collect_sold(c, log); !r.ok()) return r.as_error();
  const auto averages = log.average_costs(fallback);
  for (auto& row : rows) {
    const std::int64_t id = row["product_id"].get<std::int64_t>();
    row["stock_qty"] = stock::round_tenth(log.sums(id).stock());
    if (const auto it = averages.find(id); it != averages.end()) row["avg_cost"] = it->second;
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
