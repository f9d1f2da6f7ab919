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
// once, each distinct quantity is formatted once by SQLite's own printf, only
// the sales are sorted, and a summary is put together only as it is written.
// The totals stay SQLite's own SUM, over the lines in the order the join reads
// them (the index of a sale's lines).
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

namespace vexa {

namespace {

constexpr const char* kSaleHeads = "SELECT id, customer_name, notes, created_at FROM sales ORDER BY id";
// At least the number of sales (ids are never reused), from the table's end alone.
constexpr const char* kSaleBound = "SELECT COALESCE(MAX(id), 0) FROM sales";
constexpr const char* kProductNames = "SELECT id, name FROM products";
// A sale's lines in the order the join meets them, which is the order of their summary.
constexpr const char* kSaleLines =
    "SELECT sale_id, product_id, quantity FROM sale_items ORDER BY sale_id, product_id, quantity, unit_price, id";
constexpr const char* kSaleTotals = "SELECT sale_id, SUM(quantity * unit_price) FROM sale_items GROUP BY sale_id";

struct SaleRow {
  std::int64_t id = 0;
  TextRef customer_name, notes;
  TimeRef created_at;
  double total = 0;  // COALESCE(…, 0) read as a number
  // The sale's parts of the summary, [first_part, first_part + parts).
  std::uint32_t first_part = 0, parts = 0;
};

// One "name：qty" of a summary, by the indices of its two texts.
struct SummaryPart {
  std::uint32_t name, qty;
};

// Everything summaries are written from: each product's "name：" and each
// distinct quantity's text once, and the parts of all sales in sale order.
class Summaries {
 public:
  Outcome<bool> read(Conn& c, std::vector<SaleRow>& sales);
  void write(JsonTextWriter& out, const SaleRow& r) const;
  // The bytes of every summary together, quotes and separators included.
  std::size_t size() const { return size_; }

 private:
  std::string text(const SaleRow& r) const;

  TextBlock texts_;
  std::vector<TextRef> names_;  // "name：" per product read
  std::vector<TextRef> qtys_;   // printf('%g') of each distinct quantity
  std::vector<SummaryPart> parts_;
  std::size_t size_ = 0;
};

Outcome<bool> read_sales(Conn& c, std::vector<SaleRow>& sales, TextBlock& texts) {
  auto bound = row_bound(c, kSaleBound);
  if (!bound.ok()) return Outcome<bool>::error_of(bound);
  sales.reserve(*bound);
  return c.feed(kSaleHeads, [&](const RowValues& s) -> Outcome<bool> {
    auto id = s.read_i64(0);
    if (!id.ok()) return Outcome<bool>::error_of(id);
    SaleRow row;
    row.id = *id;
    auto customer = texts.add_column(s, 1, true);
    if (!customer.ok()) return Outcome<bool>::error_of(customer);
    row.customer_name = *customer;
    auto notes = texts.add_column(s, 2, true);
    if (!notes.ok()) return Outcome<bool>::error_of(notes);
    row.notes = *notes;
    auto created = texts.add_time(s, 3);
    if (!created.ok()) return Outcome<bool>::error_of(created);
    row.created_at = *created;
    sales.push_back(row);
    return true;
  });
}

Outcome<bool> add_totals(Conn& c, std::vector<SaleRow>& sales) {
  ForwardFinder finder(sales);
  return c.feed(kSaleTotals, [&](const RowValues& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.is_null(1)) return true;
    SaleRow* sale = finder.find(s.i64(0));
    if (sale == nullptr) return true;
    auto total = s.read_f64(1);
    if (!total.ok()) return Outcome<bool>::error_of(total);
    sale->total = *total;
    return true;
  });
}

// The lines come sale by sale, so a sale's parts follow one another.
Outcome<bool> Summaries::read(Conn& c, std::vector<SaleRow>& sales) {
  IdTable<std::uint32_t> name_of;
  auto named = c.feed(kProductNames, [&](const RowValues& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.is_null(1)) return true;
    auto name = texts_.add(std::string(s.text_view(1)) + "：");
    if (!name.ok()) return Outcome<bool>::error_of(name);
    name_of.put(s.i64(0), static_cast<std::uint32_t>(names_.size()));
    names_.push_back(*name);
    return true;
  });
  if (!named.ok()) return named;

  std::unordered_map<std::uint64_t, std::uint32_t> qty_of;  // by the quantity's bits
  ForwardFinder finder(sales);
  SaleRow* sale = nullptr;
  return c.feed(kSaleLines, [&](const RowValues& s) -> Outcome<bool> {
    if (s.type(0) != SQLITE_INTEGER || s.type(1) != SQLITE_INTEGER) return true;
    if (sale == nullptr || sale->id != s.i64(0)) sale = finder.find(s.i64(0));
    const std::uint32_t* name = name_of.find(s.i64(1));
    if (sale == nullptr || name == nullptr) return true;  // no product: nothing for the summary
    const double qty = s.f64(2);
    std::uint64_t bits;
    std::memcpy(&bits, &qty, sizeof bits);
    auto [q, fresh] = qty_of.try_emplace(bits, static_cast<std::uint32_t>(qtys_.size()));
    if (fresh) {
      char buf[64];
      sqlite3_snprintf(sizeof buf, buf, "%g", qty);
      auto text = texts_.add(buf);
      if (!text.ok()) return Outcome<bool>::error_of(text);
      qtys_.push_back(*text);
    }
    if (sale->parts == 0) sale->first_part = static_cast<std::uint32_t>(parts_.size());
    ++sale->parts;
    parts_.push_back({*name, q->second});
    size_ += names_[*name].size + qtys_[q->second].size + (sale->parts == 1 ? 2 : 3);
    return true;
  });
}

std::string Summaries::text(const SaleRow& r) const {
  std::string t;
  for (std::uint32_t i = r.first_part; i < r.first_part + r.parts; ++i) {
    if (i > r.first_part) t += "，";
    t.append(texts_.view(names_[parts_[i].name])).append(texts_.view(qtys_[parts_[i].qty]));
  }
  return t;
}

// Null without parts. Quantities are plain digits and signs, so a summary of
// names that need no escaping is written piece by piece; any other goes
// whole through the writer's escaping.
void Summaries::write(JsonTextWriter& out, const SaleRow& r) const {
  if (r.parts == 0) return out.null();
  for (std::uint32_t i = r.first_part; i < r.first_part + r.parts; ++i) {
    if (!names_[parts_[i].name].plain) return out.string(text(r));
  }
  out.raw("\"");
  for (std::uint32_t i = r.first_part; i < r.first_part + r.parts; ++i) {
    if (i > r.first_part) out.raw("，");
    out.raw(texts_.view(names_[parts_[i].name]));
    out.raw(texts_.view(qtys_[parts_[i].qty]));
  }
  out.raw("\"");
}

void write_sale(JsonTextWriter& out, const SaleRow& r, const TextBlock& texts, const Summaries& summaries) {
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
  summaries.write(out, r);
  out.raw("}");
}

Result get_sales(Conn& c, const Args&) {
  std::vector<SaleRow> sales;
  TextBlock texts;
  if (auto r = read_sales(c, sales, texts); !r.ok()) return r.as_error();
  if (auto r = add_totals(c, sales); !r.ok()) return r.as_error();
  Summaries summaries;
  if (auto r = summaries.read(c, sales); !r.ok()) return r.as_error();
  // Newest first; sales of the same second stay in id order, as the join's sort leaves them.
  const auto order = newest_first(sales, texts, [](const SaleRow& r) { return r.created_at; });
  // The texts, escaped at most a little, and about 120 bytes of keys and numbers a sale.
  const std::size_t size = texts.size() + texts.size() / 8 + summaries.size() + sales.size() * 128;
  return write_list(sales, order, size,
                    [&](JsonTextWriter& out, const SaleRow& r) { write_sale(out, r, texts, summaries); });
}

}  // namespace

void register_sales_list(Registry& reg) {
  // Every sale, newest first, with its total and "name：qty，…" summary.
  reg.read("get_sales", {}, get_sales);
}

}  // namespace vexa
