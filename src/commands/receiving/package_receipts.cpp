// Recording what arrived: answering a scanned parcel number, booking a
// parcel's contents under its tracking number, and counting goods into a batch.
#include "commands/receiving/receiving.h"
#include "commands/text.h"

namespace vexa {

namespace {

constexpr const char* kScanLookup = R"SQL(
SELECT t.id, t.batch_id, t.status, t.arrived_at, b.notes, s.name
 FROM tracking_numbers t
 JOIN purchase_batches b ON t.batch_id = b.id
 LEFT JOIN suppliers s ON b.supplier_id = s.id
 WHERE t.number = ?1
)SQL";

// Ascending row id: the order the contents were recorded in.
constexpr const char* kParcelContents =
    "SELECT pi.product_id, p.name, pi.quantity FROM package_items pi JOIN products p ON pi.product_id=p.id "
    "WHERE pi.tracking_number_id=?1 ORDER BY pi.id";

constexpr const char* kMarkParcelArrived =
    "UPDATE tracking_numbers SET status='arrived', arrived_at=datetime('now','localtime') WHERE id=?1";
constexpr const char* kClearParcelContents = "DELETE FROM package_items WHERE tracking_number_id=?1";
constexpr const char* kInsertParcelContent =
    "INSERT INTO package_items (tracking_number_id, product_id, quantity) VALUES (?1, ?2, ?3)";

constexpr const char* kInsertReceived =
    "INSERT INTO batch_received_items (batch_id, product_id, quantity) VALUES (?1, ?2, ?3)";

// Inserts one row per item that `keep` accepts, in list order; the first
// failing insert ends the loop with its error.
template <class Keep>
Result insert_items(Conn& c, const char* sql, std::int64_t owner, const std::vector<PackageItemInput>& items,
                    Keep keep) {
  for (const auto& item : items) {
    if (!keep(item.quantity)) continue;
    if (auto r = c.run(sql, owner, item.product_id, item.quantity); !r.ok()) return r;
  }
  return Json(nullptr);
}

Json scan_result(const char* status, Json tracking_id, Json batch_id, Json notes, Json supplier, Json arrived_at,
                 Json items) {
  Json r = Json::object();
  r["status"] = status;
  r["tracking_id"] = std::move(tracking_id);
  r["batch_id"] = std::move(batch_id);
  r["batch_notes"] = std::move(notes);
  r["supplier_name"] = std::move(supplier);
  r["arrived_at"] = std::move(arrived_at);
  r["existing_items"] = std::move(items);
  return r;
}

Result scan_tracking_number(Conn& c, const Args& a) {
  auto row = c.first_record(kScanLookup, {{"id", Col::Int},
                                          {"batch_id", Col::Int},
                                          {"status", Col::Text},
                                          {"arrived_at", Col::OptText},
                                          {"notes", Col::OptText},
                                          {"supplier", Col::OptText}},
                            trim_white_space(a.str(0)));
  if (!row.ok()) return row;
  const Json& t = row.value();
  if (t.is_null()) return scan_result("not_found", nullptr, nullptr, nullptr, nullptr, nullptr, Json::array());
  if (t["status"] != "arrived") {
    return scan_result("found", t["id"], t["batch_id"], t["notes"], t["supplier"], nullptr, Json::array());
  }
  auto items = c.records(kParcelContents,
                         {{"product_id", Col::Int}, {"product_name", Col::Text}, {"quantity", Col::Real}},
                         t["id"].get<std::int64_t>());
  if (!items.ok()) return items;
  return scan_result("already_arrived", t["id"], t["batch_id"], t["notes"], t["supplier"], t["arrived_at"],
                     std::move(items.value()));
}

Result receive_package(Conn& c, const Args& a) {
  const std::int64_t tracking_id = a.i64(0);
  if (auto r = c.run(kMarkParcelArrived, tracking_id); !r.ok()) return r;
  if (auto r = c.run(kClearParcelContents, tracking_id); !r.ok()) return r;
  return insert_items(c, kInsertParcelContent, tracking_id, a.package_items(1), [](double q) { return q > 0; });
}

Result receive_batch_items(Conn& c, const Args& a) {
  // Negative quantities are corrections and are booked too; only 0 is skipped.
  return insert_items(c, kInsertReceived, a.i64(0), a.package_items(1), [](double q) { return q != 0; });
}

}  // namespace

void register_package_receipts(Registry& reg) {
  // The parcel behind a scanned number (trimmed): "not_found", "found", or
  // "already_arrived" with its arrival time and recorded contents. Changes nothing.
  reg.read("scan_tracking_number", {arg::str("number")}, scan_tracking_number);
  // Marks the parcel arrived now and replaces its contents by the items with a
  // positive quantity.
  reg.write("receive_package", {arg::i64("trackingId"), arg::package_items("items")}, receive_package);
  // Books one received row per item whose quantity is not 0.
  reg.write("receive_batch_items", {arg::i64("batchId"), arg::package_items("items")}, receive_batch_items);
}

}  // namespace vexa
