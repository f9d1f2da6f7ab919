// The ordered lines of a batch: at most one per product. Saving a line with a
// price also makes it the product's current purchase price.
#include "commands/batches/batches.h"

namespace vexa {

namespace {

constexpr const char* kUpsertExpectedItem =
    R"SQL(INSERT INTO batch_expected_items (batch_id, product_id, expected_qty, purchase_price)
VALUES (?1, ?2, ?3, ?4)
ON CONFLICT(batch_id, product_id) DO UPDATE SET expected_qty=excluded.expected_qty, purchase_price=excluded.purchase_price)SQL";

constexpr const char* kSetProductPrice = "UPDATE products SET purchase_price=?1 WHERE id=?2";

constexpr const char* kDeleteExpectedItem = "DELETE FROM batch_expected_items WHERE id=?1";

constexpr const char* kGetExpectedItems =
    R"SQL(SELECT bei.id, bei.batch_id, bei.product_id, p.name, bei.expected_qty, bei.purchase_price
FROM batch_expected_items bei
JOIN products p ON bei.product_id = p.id
WHERE bei.batch_id=?1
ORDER BY p.name)SQL";

}  // namespace

void register_expected_items(Registry& reg) {
  // With a quantity: inserts the line or overwrites its quantity and price (a
  // missing price clears the line's). With a price: also sets the product's.
  reg.write("upsert_expected_item",
            {arg::i64("batchId"), arg::i64("productId"), arg::opt_f64("expectedQty"), arg::opt_f64("purchasePrice")},
            [](Conn& c, const Args& a) -> Result {
              const auto qty = a.opt_f64(2);
              const auto price = a.opt_f64(3);
              if (qty) {
                if (auto r = c.run(kUpsertExpectedItem, a.i64(0), a.i64(1), *qty, price); !r.ok()) return r;
              }
              if (price) return c.run(kSetProductPrice, *price, a.i64(1));
              return Json(nullptr);
            });

  // Deletes one line by its id.
  reg.write("delete_expected_item", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kDeleteExpectedItem, a.i64(0)); });

  // The batch's lines in the byte order of product names.
  reg.read("get_expected_items", {arg::i64("batchId")}, [](Conn& c, const Args& a) -> Result {
    return c.records_text(kGetExpectedItems,
                          {{"id", Col::Int},
                           {"batch_id", Col::Int},
                           {"product_id", Col::Int},
                           {"product_name", Col::Text},
                           {"expected_qty", Col::Real},
                           {"purchase_price", Col::OptReal}},
                          a.i64(0));
  });
}

}  // namespace vexa
