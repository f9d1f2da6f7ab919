// The stock figures the host computes itself rather than the database: the
// one-decimal rounding of quantities and the moving weighted average purchase
// cost over every stock movement. Pure functions, no database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexa::stock {

// Nearest tenth, halves away from zero (2.35 → 2.4, −2.35 → −2.4); the
// multiplication by 10 is done in double precision first.
double round_tenth(double v);

// One product's movements by kind, each summed in the order its rows are read.
struct StockSums {
  double parcels = 0, counted = 0, manual = 0, sold = 0;
  // Stock as the movements add up: parcels + counted + manual − sold.
  double stock() const { return parcels + counted + manual - sold; }
};

enum class Flow : std::uint8_t { In, Out };

using CostTable = std::unordered_map<std::int64_t, double>;

// Every movement of one computation, in collection order. Time texts share one
// buffer, so a long history costs a few allocations rather than one per row.
class MovementLog {
 public:
  void reserve(std::size_t moves, std::size_t time_bytes);
  void add(std::int64_t product_id, std::string_view time, double quantity, std::optional<double> own_cost, Flow flow);
  std::size_t size() const { return moves_.size(); }

  // The average cost of every product that has movements. Each product's
  // movements are taken by time text (compared byte by byte, a prefix first),
  // then in before out, ties keeping collection order. Walking them with
  // q = 0, a = 0 at the start:
  //   in of x: c = own cost, else a when q > 0, else fallback (0 when the
  //            product has none); stock below zero carries no weight, so with
  //            w = max(q, 0), a = (w·a + x·c) / (w + x) when w + x > 0, else a
  //            stays; q += x.
  //   out of x: q −= x; a stays.
  CostTable average_costs(const CostTable& fallback) const;

 private:
  struct Move {
    std::int64_t product_id;
    std::uint64_t time_at;
    std::uint32_t time_len;
    Flow flow;
    bool has_cost;
    double quantity;
    double cost;
  };
  std::string_view time_of(const Move& m) const { return std::string_view(times_).substr(m.time_at, m.time_len); }

  std::vector<Move> moves_;
  std::string times_;
};

}  // namespace vexa::stock
