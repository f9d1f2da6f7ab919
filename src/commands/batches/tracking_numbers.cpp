// Adding, removing and listing the tracking numbers of a batch. A number is
// unique across all batches and is stored trimmed of Unicode white space.
#include <string>
#include <vector>

#include "commands/batches/batches.h"
#include "commands/text.h"

namespace vexa {

namespace {

constexpr const char* kTrackingNumberExists = "SELECT COUNT(*)>0 FROM tracking_numbers WHERE number=?1";
constexpr const char* kInsertTrackingNumber = "INSERT INTO tracking_numbers (batch_id, number) VALUES (?1, ?2)";
// The number's parcel contents go with it (delete cascade).
constexpr const char* kRemoveTrackingNumber = "DELETE FROM tracking_numbers WHERE id=?1";
constexpr const char* kGetTrackingNumbers =
    "SELECT id, batch_id, number, status, arrived_at FROM tracking_numbers WHERE batch_id=?1 ORDER BY id";

// Whether the number is stored anywhere; a failing question counts as "no",
// and the insert that follows decides.
bool number_exists(Conn& c, const std::string& number) {
  const Result r = c.scalar(kTrackingNumberExists, Col::Bool, number);
  return r.ok() && r.value() == true;
}

}  // namespace

void register_tracking_numbers(Registry& reg) {
  // Adds the trimmed numbers in order, skipping blanks silently and reporting
  // numbers already stored anywhere (earlier ones of this call included).
  reg.write("add_tracking_numbers", {arg::i64("batchId"), arg::strs("numbers")}, [](Conn& c, const Args& a) -> Result {
    std::vector<std::string> skipped;
    for (const auto& given : a.strs(1)) {
      std::string number = trim_white_space(given);
      if (number.empty()) continue;
      if (number_exists(c, number)) {
        skipped.push_back(std::move(number));
        continue;
      }
      if (auto r = c.run(kInsertTrackingNumber, a.i64(0), number); !r.ok()) return r;
    }
    return Json(skipped);
  });

  // Removes one number with its parcel contents.
  reg.write("remove_tracking_number", {arg::i64("id")},
            [](Conn& c, const Args& a) -> Result { return c.run(kRemoveTrackingNumber, a.i64(0)); });

  // The batch's numbers in the order they were added.
  reg.read("get_tracking_numbers", {arg::i64("batchId")}, [](Conn& c, const Args& a) -> Result {
    return c.records_text(kGetTrackingNumbers,
                          {{"id", Col::Int},
                           {"batch_id", Col::Int},
                           {"number", Col::Text},
                           {"status", Col::Text},
                           {"arrived_at", Col::OptText}},
                          a.i64(0));
  });
}

}  // namespace vexa
