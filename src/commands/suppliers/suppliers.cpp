// Suppliers in their fixed display order: list, create at the end of the
// order, overwrite, delete. No command moves a supplier's position.
#include "commands/groups.h"

namespace vexa {

namespace {

constexpr const char* kGetSuppliers =
    "SELECT id, name, contact, notes, created_at, sort_order FROM suppliers ORDER BY sort_order ASC, id ASC";

// The position is computed inside the insert, so two inserts never share one.
constexpr const char* kCreateSupplier =
    "INSERT INTO suppliers (name, contact, notes, sort_order) VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(sort_order), 0) "
    "+ 1 FROM suppliers))";

constexpr const char* kUpdateSupplier = "UPDATE suppliers SET name=?1, contact=?2, notes=?3 WHERE id=?4";

constexpr const char* kDeleteSupplier = "DELETE FROM suppliers WHERE id=?1";

}  // namespace

void register_suppliers(Registry& reg) {
  // Every supplier by position, then id; rows without a position come first.
  reg.read("get_suppliers", {}, [](Conn& c, const Args&) -> Result {
    return c.records_text(kGetSuppliers, {{"id", Col::Int},
                                          {"name", Col::Text},
                                          {"contact", Col::OptText},
                                          {"notes", Col::OptText},
                                          {"created_at", Col::Text},
                                          {"sort_order", Col::OptInt}});
  });

  // Inserts a supplier one past the highest position; answers its id.
  reg.write(
      "create_supplier", {arg::str("name"), arg::opt_str("contact"), arg::opt_str("notes")},
      [](Conn& c, const Args& a) -> Result { return c.insert(kCreateSupplier, a.str(0), a.opt_str(1), a.opt_str(2)); });

  // Overwrites name, contact and notes; position and creation time stay.
  reg.write("update_supplier", {arg::i64("id"), arg::str("name"), arg::opt_str("contact"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result {
              return c.run(kUpdateSupplier, a.str(1), a.opt_str(2), a.opt_str(3), a.i64(0));
            });

  // Deletes a supplier; refused while any batch, archived or not, names it.
  reg.write("delete_supplier", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kDeleteSupplier, a.i64(0)); });
}

}  // namespace vexa
