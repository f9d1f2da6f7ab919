// The lists of BatchSummary: a batch with its supplier's name and its counts of
// tracking numbers and of arrived ones, counted by an outer join so a batch
// without numbers reads 0 and 0. Equal creation times (same second) are broken
// by id, newest first, so each list is stable.
#include "commands/batches/batches.h"

namespace vexa {

namespace {

constexpr const char* kGetBatches = R"SQL(SELECT
    b.id, b.supplier_id, s.name, b.notes, b.created_at,
    COUNT(t.id) as total,
    SUM(CASE WHEN t.status='arrived' THEN 1 ELSE 0 END) as arrived
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
LEFT JOIN tracking_numbers t ON b.id = t.batch_id
WHERE COALESCE(b.archived, 0) = 0
GROUP BY b.id
ORDER BY b.created_at DESC, b.id DESC)SQL";

constexpr const char* kGetDraftBatch = R"SQL(SELECT
    b.id, b.supplier_id, s.name, b.notes, b.created_at,
    COUNT(t.id) as total,
    SUM(CASE WHEN t.status='arrived' THEN 1 ELSE 0 END) as arrived
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
LEFT JOIN tracking_numbers t ON b.id = t.batch_id
WHERE COALESCE(b.archived, 0) = 0 AND b.status = 'draft'
GROUP BY b.id
ORDER BY b.created_at DESC, b.id DESC
LIMIT 1)SQL";

constexpr const char* kGetInboundBatches = R"SQL(SELECT
    b.id, b.supplier_id, s.name, b.notes, b.created_at,
    COUNT(t.id) as total,
    SUM(CASE WHEN t.status='arrived' THEN 1 ELSE 0 END) as arrived
FROM purchase_batches b
LEFT JOIN suppliers s ON b.supplier_id = s.id
LEFT JOIN tracking_numbers t ON b.id = t.batch_id
WHERE COALESCE(b.archived, 0) = 0 AND b.status = 'in_transit'
GROUP BY b.id
ORDER BY b.created_at DESC, b.id DESC)SQL";

// The seven columns of every statement above, as BatchSummary's keys.
Result summaries(Conn& c, const char* sql, bool first_only) {
  const Fields fields = {
      {"id", Col::Int},          {"supplier_id", Col::OptInt}, {"supplier_name", Col::OptText}, {"notes", Col::OptText},
      {"created_at", Col::Text}, {"total_tracking", Col::Int}, {"arrived_tracking", Col::Int}};
  return first_only ? c.first_record(sql, fields) : c.records_text(sql, fields);
}

}  // namespace

void register_batch_lists(Registry& reg) {
  // Every batch that is not archived, drafts and batches in transit, newest first.
  reg.read("get_batches", {}, [](Conn& c, const Args&) -> Result { return summaries(c, kGetBatches, false); });

  // The newest active draft, or null.
  reg.read("get_draft_batch", {}, [](Conn& c, const Args&) -> Result { return summaries(c, kGetDraftBatch, true); });

  // The batches waiting for goods: active and in transit, newest first.
  reg.read("get_inbound_batches", {},
           [](Conn& c, const Args&) -> Result { return summaries(c, kGetInboundBatches, false); });
}

}  // namespace vexa
