// Purchase batches: one row per purchase order. Its progress is stored only as
// a status ("draft" or "in_transit") and an archived flag; the host obeys every
// transition at any time and checks no precondition.
#include "commands/batches/batches.h"

#include "commands/groups.h"

namespace vexa {

namespace {

constexpr const char* kCreateBatch =
    "INSERT INTO purchase_batches (supplier_id, notes, status) VALUES (?1, ?2, 'draft')";
constexpr const char* kUpdateBatch = "UPDATE purchase_batches SET supplier_id=?1, notes=?2 WHERE id=?3";
constexpr const char* kUpdateBatchSupplier = "UPDATE purchase_batches SET supplier_id=?1 WHERE id=?2";
constexpr const char* kStartTransport = "UPDATE purchase_batches SET status='in_transit' WHERE id=?1";
constexpr const char* kArchiveBatch = "UPDATE purchase_batches SET archived=1 WHERE id=?1";
constexpr const char* kRestoreBatch = "UPDATE purchase_batches SET archived=0, status='in_transit' WHERE id=?1";
// The cascade takes expected items, tracking numbers, their parcel contents
// and received rows with the batch.
constexpr const char* kDeleteBatch = "DELETE FROM purchase_batches WHERE id=?1";

// A command that runs one statement on the batch named by its only argument.
void by_id(Registry& reg, const char* name, const char* sql) {
  reg.write(name, {arg::i64("id")}, [sql](Conn& c, const Args& a) -> Result { return c.run(sql, a.i64(0)); });
}

}  // namespace

void register_batch_changes(Registry& reg) {
  // Inserts a new draft, whether or not another exists; answers its id.
  reg.write("create_batch", {arg::opt_i64("supplierId"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result { return c.insert(kCreateBatch, a.opt_i64(0), a.opt_str(1)); });

  // Overwrites supplier and notes; an absent one clears its column.
  reg.write("update_batch", {arg::i64("id"), arg::opt_i64("supplierId"), arg::opt_str("notes")},
            [](Conn& c, const Args& a) -> Result { return c.run(kUpdateBatch, a.opt_i64(1), a.opt_str(2), a.i64(0)); });

  // Sets or clears the supplier only.
  reg.write("update_batch_supplier", {arg::i64("id"), arg::opt_i64("supplierId")},
            [](Conn& c, const Args& a) -> Result { return c.run(kUpdateBatchSupplier, a.opt_i64(1), a.i64(0)); });

  // Status becomes "in_transit"; the archived flag stays.
  by_id(reg, "start_transport", kStartTransport);
  // Archived; the status stays.
  by_id(reg, "archive_batch", kArchiveBatch);
  // Back to an active batch in transit, whatever the status was.
  by_id(reg, "restore_batch", kRestoreBatch);
  // Gone, with all its children.
  by_id(reg, "delete_batch", kDeleteBatch);
}

void register_batches(Registry& reg) {
  register_batch_lists(reg);
  register_batch_changes(reg);
  register_recent_batches(reg);
  register_expected_items(reg);
  register_tracking_numbers(reg);
}

}  // namespace vexa
