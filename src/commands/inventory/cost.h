// The stock figures the host computes itself rather than the database: the
// one-decimal rounding of quantities, the stock sums and the moving weighted
// average purchase cost over every stock movement. Pure, no database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/rows_by_id.h"

namespace vexa::stock {

// Nearest tenth, halves away from zero (2.35 → 2.4, −2.35 → −2.4); the
// multiplication by 10 is done in double precision first.
double round_tenth(double v);

// The four kinds of movement; sales are the only outgoing one.
enum class Kind : std::uint8_t { Counted, Manual, Parcel, Sale };

// One product's movements by kind, each summed in the order they were added.
struct StockSums {
  double counted = 0, manual = 0, parcels = 0, sold = 0;
  // Stock as the movements add up: parcels + counted + manual − sold.
  double stock() const { return parcels + counted + manual - sold; }
};

using CostTable = std::unordered_map<std::int64_t, double>;

// Every movement of one computation, in collection order.
class MovementLog {
 public:
  // Room for `moves` movements up front: a long history then costs one
  // allocation rather than a chain of doublings and copies.
  void reserve(std::size_t moves) { moves_.reserve(moves); }
  // A time text as the log keeps it: the stored form packed as a number with
  // the top bit set, any other text kept aside and this its index there.
  // Taken once for movements that share a time (a sale's lines).
  using Time = std::uint64_t;
  Time time(std::string_view text);
  void add(std::int64_t product_id, Time time, double quantity, std::optional<double> own_cost, Kind kind);
  void add(std::int64_t product_id, std::string_view t, double quantity, std::optional<double> own_cost, Kind kind) {
    add(product_id, time(t), quantity, own_cost, kind);
  }

  // The product's sums; all zero when it has no movements.
  StockSums sums(std::int64_t product_id) const;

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
    Time time_key;
    std::uint32_t slot;
    bool out;
    bool has_cost;
    double quantity;
    double cost;
  };
  std::uint32_t slot_of(std::int64_t product_id);
  std::string time_of(const Move& m) const;
  bool earlier(const Move& a, const Move& b) const;

  std::vector<Move> moves_;
  std::vector<std::string> odd_times_;  // texts that are not YYYY-MM-DD HH:MM:SS
  // Products by slot, and the way back.
  std::vector<std::int64_t> products_;
  std::vector<StockSums> sums_;
  IdTable<std::uint32_t> slots_;
};

}  // namespace vexa::stock
