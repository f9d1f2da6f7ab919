// Sales and their lines: create, replace lines, delete, and the lines of one
// sale. The list of all sales is in sales_list.cpp.
#include "commands/sales/sales.h"

namespace vexa {

namespace {

constexpr const char* kInsertSale = "INSERT INTO sales (customer_name, notes) VALUES (?1, ?2)";
constexpr const char* kInsertSaleLine =
    "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kUpdateSaleNotes = "UPDATE sales SET notes=?1 WHERE id=?2";
constexpr const char* kClearSaleLines = "DELETE FROM sale_items WHERE sale_id=?1";
constexpr const char* kDeleteSale = "DELETE FROM sales WHERE id=?1";

// Ascending line id: the order of entry.
constexpr const char* kGetSaleItems = R"SQL(
SELECT si.id, si.sale_id, si.product_id, p.name, si.quantity, si.unit_price
FROM sale_items si
JOIN products p ON si.product_id = p.id
WHERE si.sale_id=?1
ORDER BY si.id
)SQL";

// Inserts the lines with a positive quantity, in order; the first failure ends it.
Result insert_lines(Conn& c, std::int64_t sale_id, const std::vector<SaleItemInput>& lines) {
  for (const auto& l : lines) {
    if (l.quantity <= 0) continue;
    if (auto r = c.run(kInsertSaleLine, sale_id, l.product_id, l.quantity, l.unit_price); !r.ok()) return r;
  }
  return Json(nullptr);
}

Result create_sale(Conn& c, const Args& a) {
  auto sale = c.insert(kInsertSale, a.opt_str(0), a.opt_str(1));
  if (!sale.ok()) return sale;
  if (auto r = insert_lines(c, sale.value().get<std::int64_t>(), a.sale_items(2)); !r.ok()) return r;
  return sale;
}

Result update_sale_items(Conn& c, const Args& a) {
  const std::int64_t sale_id = a.i64(0);
  if (auto r = c.run(kUpdateSaleNotes, a.opt_str(1), sale_id); !r.ok()) return r;
  if (auto r = c.run(kClearSaleLines, sale_id); !r.ok()) return r;
  return insert_lines(c, sale_id, a.sale_items(2));
}

}  // namespace

void register_sales(Registry& reg) {
  register_sales_list(reg);
  // A new sale with its lines of positive quantity; answers the sale's id.
  reg.write("create_sale", {arg::opt_str("customerName"), arg::opt_str("notes"), arg::sale_items("items")},
            create_sale);
  // Replaces the sale's note and all its lines; customer and time stay.
  reg.write("update_sale_items", {arg::i64("saleId"), arg::opt_str("notes"), arg::sale_items("items")},
            update_sale_items);
  // Removes the sale and, through the cascade, its lines.
  reg.write("delete_sale", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kDeleteSale, a.i64(0)); });
  // The sale's lines with each product's current name, in order of entry.
  reg.read("get_sale_items", {arg::i64("saleId")}, [](Conn& c, const Args& a) -> Result {
    return c.records_text(kGetSaleItems, {{"id", Col::Int},
                                          {"sale_id", Col::Int},
                                          {"product_id", Col::Int},
                                          {"product_name", Col::Text},
                                          {"quantity", Col::Real},
                                          {"unit_price", Col::Real}},
                          a.i64(0));
  });
}

}  // namespace vexa
