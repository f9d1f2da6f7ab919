// Rows and values found again by their id.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "store/conn.h"

namespace vexa {

// How many rows to make room for, from a statement answering an upper bound
// (the highest ids, never reused); capped, so one odd id far out costs no
// huge allocation.
inline Outcome<std::size_t> row_bound(Conn& c, const char* sql) {
  auto bound = c.scalar(sql, Col::Int);
  if (!bound.ok()) return Outcome<std::size_t>::error(bound.error_text());
  return static_cast<std::size_t>(std::clamp<std::int64_t>(bound.value().get<std::int64_t>(), 0, 1 << 24));
}

// The row of `id` among rows sorted by their `id` member, or null.
template <class Row>
Row* find_by_id(std::vector<Row>& rows, std::int64_t id) {
  const auto it = std::lower_bound(rows.begin(), rows.end(), id, [](const Row& r, std::int64_t v) { return r.id < v; });
  return it != rows.end() && it->id == id ? &*it : nullptr;
}

// Finds rows among rows sorted by id for ids asked in ascending order, as
// the lines of a list come sale by sale: by walking forward, not searching.
template <class Row>
class ForwardFinder {
 public:
  explicit ForwardFinder(std::vector<Row>& rows) : rows_(rows) {}
  Row* find(std::int64_t id) {
    if (at_ < rows_.size() && rows_[at_].id > id) return find_by_id(rows_, id);  // asked out of order
    while (at_ < rows_.size() && rows_[at_].id < id) ++at_;
    return at_ < rows_.size() && rows_[at_].id == id ? &rows_[at_] : nullptr;
  }

 private:
  std::vector<Row>& rows_;
  std::size_t at_ = 0;
};

// Values by id for lookups once per row of a long list: small ids, as the
// tables hand them out, by position; any other through a map.
template <class T>
class IdTable {
 public:
  void put(std::int64_t id, T v) {
    if (id < 0 || id >= kDense) {
      sparse_.insert_or_assign(id, v);
      return;
    }
    if (static_cast<std::size_t>(id) >= dense_.size()) dense_.resize(id + 1);
    dense_[id] = v;
  }
  const T* find(std::int64_t id) const {
    if (id < 0 || id >= kDense) {
      const auto it = sparse_.find(id);
      return it == sparse_.end() ? nullptr : &it->second;
    }
    if (static_cast<std::size_t>(id) >= dense_.size() || !dense_[id]) return nullptr;
    return &*dense_[id];
  }

 private:
  static constexpr std::int64_t kDense = 1 << 20;
  std::vector<std::optional<T>> dense_;
  std::unordered_map<std::int64_t, T> sparse_;
};

}  // namespace vexa
