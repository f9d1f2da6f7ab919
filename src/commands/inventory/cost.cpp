#include "commands/inventory/cost.h"

#include <algorithm>
#include <cmath>

namespace vexa::stock {

double round_tenth(double v) { return std::round(v * 10.0) / 10.0; }

void MovementLog::reserve(std::size_t moves, std::size_t time_bytes) {
  moves_.reserve(moves);
  times_.reserve(time_bytes);
}

void MovementLog::add(std::int64_t product_id, std::string_view time, double quantity,
                      std::optional<double> own_cost, Flow flow) {
  moves_.push_back({product_id, times_.size(), static_cast<std::uint32_t>(time.size()), flow, own_cost.has_value(),
                    quantity, own_cost.value_or(0.0)});
  times_.append(time);
}

CostTable MovementLog::average_costs(const CostTable& fallback) const {
  // Grouping by product first, keeping collection order inside each group,
  // then sorting each group stably gives the same sequence per product as one
  // stable sort of everything by (product, time, flow), at a fraction of the
  // comparisons.
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> groups;
  for (std::uint32_t i = 0; i < moves_.size(); ++i) groups[moves_[i].product_id].push_back(i);

  CostTable averages;
  averages.reserve(groups.size());
  for (auto& [product_id, order] : groups) {
    std::stable_sort(order.begin(), order.end(), [this](std::uint32_t l, std::uint32_t r) {
      const Move& a = moves_[l];
      const Move& b = moves_[r];
      if (const int c = time_of(a).compare(time_of(b)); c != 0) return c < 0;
      return a.flow < b.flow;
    });
    const auto fb = fallback.find(product_id);
    const double fallback_cost = fb == fallback.end() ? 0.0 : fb->second;
    double q = 0.0, avg = 0.0;
    for (const std::uint32_t i : order) {
      const Move& m = moves_[i];
      if (m.flow == Flow::Out) {
        q -= m.quantity;
        continue;
      }
      const double c = m.has_cost ? m.cost : q > 0 ? avg : fallback_cost;
      const double w = std::max(q, 0.0);
      if (w + m.quantity > 0) avg = (w * avg + m.quantity * c) / (w + m.quantity);
      q += m.quantity;
    }
    averages.emplace(product_id, avg);
  }
  return averages;
}

}  // namespace vexa::stock
