// get_sales: every sale, newest first, with its total and its summary
// "name：qty，…". It answers what this grouped join answers:
//
//   SELECT s.id, s.customer_name, s.notes, s.created_at,
//          COALESCE(SUM(si.quantity * si.unit_price), 0) as total,
//          GROUP_CONCAT(p.name || '：' || printf('%g', si.quantity), '，') as item_summary
//   FROM sales s
//   LEFT JOIN sale_items si ON s.id = si.sale_id
//   LEFT JOIN products p ON si.product_id = p.id
//   GROUP BY s.id
//   ORDER BY s.created_at DESC
//
// but in three plain scans: on years of sales the join spends most of its
// time looking up a product and formatting a quantity for every line, and
// sorting rows that already carry their summaries. Here the names are read
// once, each distinct quantity is formatted once by SQLite's own printf, and
// only the sales are sorted. The totals stay SQLite's own SUM, over the lines
// in the order the join reads them (the index of a sale's lines).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/json_text.h"
#include "commands/sales/sales.h"
#include "commands/rows_by_id.h"
#include "commands/text_block.h"
#include "commands/time_order.h"

namespace vexa {

namespace {

constexpr const char* kSaleHeads = "SELECT id, customer_name, notes, created_at FROM sales ORDER BY id";
constexpr const char* kProductNames = "SELECT id, name FROM products";
// A sale's lines in the order the join meets them, which is the order of their summary.
constexpr const char* kSaleLines =
    "SELECT sale_id, product_id, quantity FROM sale_items ORDER BY sale_id, product_id, quantity, unit_price, id";
constexpr const char* kSaleTotals = "SELECT sale_id, SUM(quantity * unit_price) FROM sale_items GROUP BY sale_id";

struct SaleRow {
  std::int64_t id = 0;
  TextRef customer_name, notes, created_at, summary;
  double total = 0;  // COALESCE(…, 0) read as a number
};

Outcome<bool> read_sales(Conn& c, std::vector<SaleRow>& sales, TextBlock& texts) {
  return c.for_rows(kSaleHeads, [&](const Stmt& s) -> Outcome<bool> {
    auto id = s.read_i64(0);
    if (!id.ok()) return Outcome<bool>::error_of(id);
    SaleRow row;
    row.id = *id;
    const std::pair<TextRef*, bool> fields[] = {
        {&row.customer_name, true}, {&row.notes, true}, {&row.created_at, false}};
    int col = 1;
    for (const auto& [ref, optional] : fields) {
      auto t = texts.add_column(s, col++, optional);
      if (!t.ok()) return Outcome<bool>::error_of(t);
      *ref = *t;
    }
    sales.push_back(row);
    return true;
  });
}

Outcome<bool> add_totals(Conn& c, std::vector<SaleRow>& sales) {
  return c.for_rows(kSaleTotals, [&](const Stmt& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.is_null(1)) return true;
    SaleRow* sale = find_by_id(sales, s.i64(0));
    if (sale == nullptr) return true;
    auto total = s.read_f64(1);
    if (!total.ok()) return Outcome<bool>::error_of(total);
    sale->total = *total;
    return true;
  });
}

// The lines come sale by sale, so each summary is complete when the next sale's lines begin.
Outcome<bool> add_summaries(Conn& c, std::vector<SaleRow>& sales, TextBlock& texts) {
  std::unordered_map<std::int64_t, std::string> names;
  auto named = c.for_rows(kProductNames, [&](const Stmt& s) -> Outcome<bool> {
    if (!s.is_null(1)) names.emplace(s.i64(0), s.text(1) + "：");
    return true;
  });
  if (!named.ok()) return named;

  std::unordered_map<std::uint64_t, std::string> formatted;  // by the quantity's bits
  SaleRow* sale = nullptr;
  std::string summary;
  auto finish = [&]() -> Outcome<bool> {
    if (sale != nullptr && !summary.empty()) {
      auto kept = texts.add(summary);
      if (!kept.ok()) return Outcome<bool>::error_of(kept);
      sale->summary = *kept;
    }
    summary.clear();
    return true;
  };
  auto read = c.for_rows(kSaleLines, [&](const Stmt& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.type(1) != SQLITE_INTEGER) return true;
    if (sale == nullptr || sale->id != s.i64(0)) {
      if (auto r = finish(); !r.ok()) return r;
      sale = find_by_id(sales, s.i64(0));
    }
    const auto name = names.find(s.i64(1));
    if (sale == nullptr || name == names.end()) return true;  // no product: nothing for the summary
    const double qty = s.f64(2);
    std::uint64_t bits;
    std::memcpy(&bits, &qty, sizeof bits);
    auto [q, fresh] = formatted.try_emplace(bits);
    if (fresh) {
      char buf[64];
      sqlite3_snprintf(sizeof buf, buf, "%g", qty);
      q->second = buf;
    }
    if (!summary.empty()) summary += "，";
    summary.append(name->second).append(q->second);
    return true;
  });
  if (!read.ok()) return read;
  return finish();
}

void write_sale(JsonTextWriter& out, const SaleRow& r, const TextBlock& texts) {
  out.raw("{\"id\":");
  out.number(r.id);
  out.raw(",\"customer_name\":");
  texts.write(out, r.customer_name);
  out.raw(",\"notes\":");
  texts.write(out, r.notes);
  out.raw(",\"created_at\":");
  texts.write(out, r.created_at);
  out.raw(",\"total_amount\":");
  out.number(r.total);
  out.raw(",\"item_summary\":");
  texts.write(out, r.summary);
  out.raw("}");
}

Result get_sales(Conn& c, const Args&) {
  std::vector<SaleRow> sales;
  TextBlock texts;
  if (auto r = read_sales(c, sales, texts); !r.ok()) return r.as_error();
  if (auto r = add_totals(c, sales); !r.ok()) return r.as_error();
  if (auto r = add_summaries(c, sales, texts); !r.ok()) return r.as_error();
  // Newest first; sales of the same second stay in id order, as the join's sort leaves them.
  const auto order = newest_first(sales, [&](const SaleRow& r) { return texts.view(r.created_at); });
  JsonTextWriter out;
  // The texts, escaped at most a little, and about 120 bytes of keys and numbers a sale.
  out.reserve(texts.size() + texts.size() / 8 + sales.size() * 128);
  out.raw("[");
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) out.raw(",");
    write_sale(out, sales[order[i]], texts);
  }
  out.raw("]");
  return JsonText{out.take()};
}

}  // namespace

void register_sales_list(Registry& reg) {
  // Every sale, newest first, with its total and "name：qty，…" summary.
  reg.read("get_sales", {}, get_sales);
}

}  // namespace vexa
