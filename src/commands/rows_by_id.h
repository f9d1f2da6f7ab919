// Rows read in ascending id order, found again by id.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vexa {

// The row of `id` among rows sorted by their `id` member, or null.
template <class Row>
Row* find_by_id(std::vector<Row>& rows, std::int64_t id) {
  const auto it = std::lower_bound(rows.begin(), rows.end(), id, [](const Row& r, std::int64_t v) { return r.id < v; });
  return it != rows.end() && it->id == id ? &*it : nullptr;
}

}  // namespace vexa
