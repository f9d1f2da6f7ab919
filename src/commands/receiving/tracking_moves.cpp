// Moving tracking numbers: marking a parcel arrived or back in transit, putting
// one scanned number on a batch, and making a stand-alone batch for a parcel
// that belongs to no known order.
#include "commands/receiving/receiving.h"
#include "commands/text.h"

namespace vexa {

namespace {

constexpr const char* kMarkArrived =
    "UPDATE tracking_numbers SET status='arrived', arrived_at=datetime('now','localtime') WHERE id=?1";
constexpr const char* kMarkInTransit = "UPDATE tracking_numbers SET status='in_transit', arrived_at=NULL WHERE id=?1";
constexpr const char* kCreateTemporaryBatch = "INSERT INTO purchase_batches (notes) VALUES ('临时批次')";
constexpr const char* kInsertTrackingNumber = "INSERT INTO tracking_numbers (batch_id, number) VALUES (?1, ?2)";

}  // namespace

void register_tracking_moves(Registry& reg) {
  // Status "arrived", stamped with the current local time (again, if it was).
  reg.write("mark_tracking_arrived", {arg::i64("trackingId")},
            [](Conn& c, const Args& a) -> Result { return c.run(kMarkArrived, a.i64(0)); });

  // Back to "in_transit" without an arrival time; parcel contents stay stored.
  reg.write("mark_tracking_in_transit", {arg::i64("trackingId")},
            [](Conn& c, const Args& a) -> Result { return c.run(kMarkInTransit, a.i64(0)); });

  // Puts the trimmed number on the batch; answers the new row's id. No blank or
  // duplicate check: the unique number decides.
  reg.write("assign_tracking_to_batch", {arg::str("number"), arg::i64("batchId")},
            [](Conn& c, const Args& a) -> Result {
              return c.insert(kInsertTrackingNumber, a.i64(1), trim_white_space(a.str(0)));
            });

  // A new batch in transit, without supplier and noted "临时批次", holding the
  // trimmed number; answers [batch id, tracking id]. A number already stored
  // fails the whole command, so no empty batch is left.
  reg.write("create_batch_with_tracking", {arg::str("number")}, [](Conn& c, const Args& a) -> Result {
    Result batch = c.insert(kCreateTemporaryBatch);
    if (!batch.ok()) return batch;
    const auto batch_id = batch.value().get<std::int64_t>();
    Result tracking = c.insert(kInsertTrackingNumber, batch_id, trim_white_space(a.str(0)));
    if (!tracking.ok()) return tracking;
    return Json::array({batch_id, tracking.value()});
  });
}

}  // namespace vexa
