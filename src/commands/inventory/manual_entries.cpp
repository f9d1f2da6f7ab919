// Stock booked by hand, without an order: add, list, delete.
#include "commands/inventory/inventory.h"

namespace vexa {

namespace {

constexpr const char* kAddManualStock =
    "INSERT INTO manual_stock_entries (product_id, quantity, purchase_price, notes) VALUES (?1, ?2, ?3, ?4)";

constexpr const char* kGetManualEntries = R"SQL(
SELECT me.id, me.product_id, p.name, me.quantity, me.purchase_price, me.notes, me.created_at
FROM manual_stock_entries me
JOIN products p ON me.product_id = p.id
ORDER BY me.created_at DESC
)SQL";

constexpr const char* kDeleteManualEntry = "DELETE FROM manual_stock_entries WHERE id=?1";

}  // namespace

void register_manual_entries(Registry& reg) {
  // Books one entry as given (no check of the values); answers its id.
  reg.write("add_manual_stock",
            {arg::i64("productId"), arg::f64("quantity"), arg::opt_f64("purchasePrice"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result {
              return c.insert(kAddManualStock, a.i64(0), a.f64(1), a.opt_f64(2), a.opt_str(3));
            });
  // Every entry with its product's current name, newest first.
  reg.read("get_manual_entries", {}, [](Conn& c, const Args&) -> Result {
    return c.records_text(kGetManualEntries, {{"id", Col::Int},
                                              {"product_id", Col::Int},
                                              {"product_name", Col::Text},
                                              {"quantity", Col::Real},
                                              {"purchase_price", Col::OptReal},
                                              {"notes", Col::OptText},
                                              {"created_at", Col::Text}});
  });
  // Removes one entry; an unknown id changes nothing.
  reg.write("delete_manual_entry", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kDeleteManualEntry, a.i64(0)); });
}

}  // namespace vexa
