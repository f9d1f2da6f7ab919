// A busy shop's database for the benchmark, generated from a fixed seed with
// direct inserts of the same shapes the commands write: the same seed always
// gives the same file contents.
#pragma once

#include <cstdint>

#include "store/conn.h"

namespace vexa::bench {

struct ShopSize {
  int products = 3000;
  int suppliers = 200;
  int batches = 5000;
  int lines_per_batch = 10;   // 50,000 ordered lines
  int parcels_per_batch = 3;  // 15,000 tracking numbers
  int items_per_parcel = 2;   // 30,000 parcel contents
  int counts_per_batch = 10;  // 50,000 received rows
  int open_batches = 150;     // the newest: in transport, not archived ...
  int draft_batches = 20;     // ... of which the very newest are drafts
  int manual_entries = 2000;
  int sales = 150000;         // every third sale has 2 lines, the others 3:
                              // 400,000 lines
};

// Fills an empty database (schema already set up) in one transaction, with
// time stamps spread over the ten years 2015–2024.
void fill_large_shop(Conn& conn, std::uint64_t seed, const ShopSize& size = {});

}  // namespace vexa::bench
