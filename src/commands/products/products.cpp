// The product catalogue: list, create, overwrite, delete, and the last
// purchase price that pre-fills a new order line.
#include "commands/groups.h"

namespace vexa {

namespace {

constexpr const char* kGetProducts =
    "SELECT id, name, barcode, purchase_price, default_sell_price, alert_threshold, notes, created_at FROM products "
    "ORDER BY name";

constexpr const char* kCreateProduct =
    "INSERT INTO products (name, barcode, purchase_price, default_sell_price, alert_threshold, notes) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

constexpr const char* kUpdateProduct =
    "UPDATE products SET name=?1, barcode=?2, purchase_price=?3, default_sell_price=?4, alert_threshold=?5, notes=?6 "
    "WHERE id=?7";

constexpr const char* kDeleteProduct = "DELETE FROM products WHERE id=?1";

constexpr const char* kGetLastPurchasePrice = "SELECT purchase_price FROM products WHERE id=?1";

}  // namespace

void register_products(Registry& reg) {
  // Every product, in the database's byte order of names.
  reg.read("get_products", {}, [](Conn& c, const Args&) -> Result {
    return c.records_text(kGetProducts, {{"id", Col::Int},
                                         {"name", Col::Text},
                                         {"barcode", Col::OptText},
                                         {"purchase_price", Col::OptReal},
                                         {"default_sell_price", Col::OptReal},
                                         {"alert_threshold", Col::OptReal},
                                         {"notes", Col::OptText},
                                         {"created_at", Col::Text}});
  });

  // Inserts a product; answers its id. A taken name fails on the unique name.
  reg.write("create_product",
            {arg::str("name"), arg::opt_str("barcode"), arg::opt_f64("purchasePrice"), arg::opt_f64("defaultSellPrice"),
             arg::opt_f64("alertThreshold"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result {
              return c.insert(kCreateProduct, a.str(0), a.opt_str(1), a.opt_f64(2), a.opt_f64(3), a.opt_f64(4),
                              a.opt_str(5));
            });

  // Overwrites all six editable columns; what is not given becomes NULL.
  reg.write("update_product",
            {arg::i64("id"), arg::str("name"), arg::opt_str("barcode"), arg::opt_f64("purchasePrice"),
             arg::opt_f64("defaultSellPrice"), arg::opt_f64("alertThreshold"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result {
              return c.run(kUpdateProduct, a.str(1), a.opt_str(2), a.opt_f64(3), a.opt_f64(4), a.opt_f64(5),
                           a.opt_str(6), a.i64(0));
            });

  // Deletes a product; refused by the foreign keys once any goods row names it.
  reg.write("delete_product", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kDeleteProduct, a.i64(0)); });

  // The product's purchase price, or null when it has none or does not exist.
  reg.read("get_last_purchase_price", {arg::i64("productId")},
           [](Conn& c, const Args& a) -> Result { return c.scalar(kGetLastPurchasePrice, Col::OptReal, a.i64(0)); });
}

}  // namespace vexa
