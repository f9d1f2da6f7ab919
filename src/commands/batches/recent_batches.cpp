// A supplier's latest batches with their lines, which the purchase page offers
// for ordering the same goods again.
#include <string>

#include "commands/batches/batches.h"
#include "commands/text.h"

namespace vexa {

namespace {

// Leaves out only the draft still being written; batches in transit, archived
// batches and archived drafts all count.
constexpr const char* kRecentBatches =
    R"SQL(SELECT b.id, s.name, b.created_at
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
WHERE b.supplier_id = ?1 AND NOT (b.status = 'draft' AND COALESCE(b.archived, 0) = 0)
ORDER BY b.created_at DESC, b.id DESC
LIMIT 3)SQL";

constexpr const char* kRecentBatchItems =
    R"SQL(SELECT bei.product_id, p.name, bei.expected_qty, bei.purchase_price
FROM batch_expected_items bei
JOIN products p ON p.id = bei.product_id
WHERE bei.batch_id = ?1
ORDER BY bei.id ASC)SQL";

// "name×qty" for each line, joined by a full-width comma; "" without lines.
std::string item_summary(const Json& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += "，";
    out += item["product_name"].get<std::string>() + "×" + shortest_decimal(item["expected_qty"].get<double>());
  }
  return out;
}

}  // namespace

void register_recent_batches(Registry& reg) {
  // At most three of the supplier's batches, newest first, each with its lines
  // (oldest line first) and their one-line summary.
  reg.read("get_supplier_recent_batches", {arg::i64("supplierId")}, [](Conn& c, const Args& a) -> Result {
    Result batches = c.records(
        kRecentBatches, {{"id", Col::Int}, {"supplier_name", Col::OptText}, {"created_at", Col::Text}}, a.i64(0));
    if (!batches.ok()) return batches;
    for (auto& batch : batches.value()) {
      Result items = c.records(kRecentBatchItems,
                               {{"product_id", Col::Int},
                                {"product_name", Col::Text},
                                {"expected_qty", Col::Real},
                                {"purchase_price", Col::OptReal}},
                               batch["id"].get<std::int64_t>());
      if (!items.ok()) return items;
      batch["item_summary"] = item_summary(items.value());
      batch["items"] = std::move(items.value());
    }
    return batches;
  });
}

}  // namespace vexa
