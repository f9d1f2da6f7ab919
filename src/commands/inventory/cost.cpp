/*
 * Keeps stock movements in one flat list and turns them into sums and average costs. Each movement
 * points at a dense slot standing for its product, and the sums per slot grow as movements are
 * added, so reading them needs no walk. The averages are worked out on request by grouping
 * movements by slot, ordering each group by time and replaying it. A time key belongs to the log
 * that made it, since an odd text is kept there and the key is only its index.
 */
#include "commands/inventory/cost.h"

#include <algorithm>
#include <cmath>

#include "commands/time_order.h"

namespace vexa::stock {

double round_tenth(double v) { return std::round(v * 10.0) / 10.0; }

// Both vectors grow together here, so a slot is a valid index into either.
std::uint32_t MovementLog::slot_of(std::int64_t product_id) {
  if (const std::uint32_t* slot = slots_.find(product_id)) return *slot;
  const auto slot = static_cast<std::uint32_t>(products_.size());
  slots_.put(product_id, slot);
  products_.push_back(product_id);
  sums_.emplace_back();
  return slot;
}

MovementLog::Time MovementLog::time(std::string_view text) {
  // Zero marks a text that does not pack.
  if (const std::uint64_t key = time_key(text); key != 0) return key;
  odd_times_.emplace_back(text);
  return odd_times_.size() - 1;
}

void MovementLog::add(std::int64_t product_id, Time time, double quantity, std::optional<double> own_cost, Kind kind) {
  const std::uint32_t slot = slot_of(product_id);
  // The flag keeps an own cost of 0 distinct from a missing one, which is also stored as 0.0.
  moves_.push_back({time, slot, kind == Kind::Sale, own_cost.has_value(), quantity, own_cost.value_or(0.0)});
  StockSums& s = sums_[slot];
  switch (kind) {
    case Kind::Counted: s.counted += quantity; break;
    case Kind::Manual: s.manual += quantity; break;
    case Kind::Parcel: s.parcels += quantity; break;
    case Kind::Sale: s.sold += quantity; break;
  }
}

StockSums MovementLog::sums(std::int64_t product_id) const {
  const std::uint32_t* slot = slots_.find(product_id);
  return slot == nullptr ? StockSums{} : sums_[*slot];
}

std::string MovementLog::time_of(const Move& m) const {
  if ((m.time_key & kPackedTime) == 0) return odd_times_[m.time_key];
  return time_text(m.time_key);
}

bool MovementLog::earlier(const Move& a, const Move& b) const {
  // The top bit survives the AND only when both keys are packed; a mixed pair must be compared as
  // texts.
  if ((a.time_key & b.time_key & kPackedTime) != 0) {
    if (a.time_key != b.time_key) return a.time_key < b.time_key;
  } else if (const int c = time_of(a).compare(time_of(b)); c != 0) {
    return c < 0;
  }
  return a.out < b.out;
}

CostTable MovementLog::average_costs(const CostTable& fallback) const {
  // Grouping by product (a counting sort, which keeps collection order inside
  // each group) and then sorting each group stably gives every product the
  // same sequence as one stable sort of everything by (product, time, in/out).
  std::vector<std::uint32_t> start(products_.size() + 1, 0);
  // Counting one place up makes the running sum yield group starts: 2 and 1 movements give 0, 2,
  // 3.
  for (const Move& m : moves_) ++start[m.slot + 1];
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<std::uint32_t> order(moves_.size());
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < moves_.size(); ++i) order[next[moves_[i].slot]++] = i;
  }

  CostTable averages;
  averages.reserve(products_.size());
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  for (std::uint32_t slot = 0; slot < products_.size(); ++slot) {
    const auto first = order.begin() + start[slot], last = order.begin() + start[slot + 1];
    // Packed times with the in/out bit below them, then the collection index:
    // one plain sort of numbers gives the stable order. A group with a time
    // of another form is sorted by comparing texts.
    keyed.clear();
    bool packed = true;
    for (auto it = first; it != last && packed; ++it) {
      const Move& m = moves_[*it];
      packed = (m.time_key & kPackedTime) != 0;
      // The shift drops no time bits, as the marker was cleared first.
      keyed.emplace_back(((m.time_key & ~kPackedTime) << 1) | (m.out ? 1 : 0), *it);
    }
    if (packed) {
      std::sort(keyed.begin(), keyed.end());
      for (std::size_t i = 0; i < keyed.size(); ++i) first[i] = keyed[i].second;
    } else {
      std::stable_sort(first, last, [this](std::uint32_t l, std::uint32_t r) { return earlier(moves_[l], moves_[r]); });
    }
    const auto fb = fallback.find(products_[slot]);
    const double fallback_cost = fb == fallback.end() ? 0.0 : fb->second;
    double q = 0.0, avg = 0.0;
    for (auto it = first; it != last; ++it) {
      const Move& m = moves_[*it];
      if (m.out) {
        q -= m.quantity;
        continue;
      }
      // In 10 at 2, out 4, in 6 at 3: the average becomes (6·2 + 6·3) / 12 = 2.5.
      const double c = m.has_cost ? m.cost : q > 0 ? avg : fallback_cost;
      const double w = std::max(q, 0.0);
      if (w + m.quantity > 0) avg = (w * avg + m.quantity * c) / (w + m.quantity);
      q += m.quantity;
    }
    // A product with sales alone gets 0 here, even if the fallback has a cost.
    averages.emplace(products_[slot], avg);
  }
  return averages;
}

}  // namespace vexa::stock
