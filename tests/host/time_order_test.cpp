// Newest-first ordering of the long lists: it must give exactly what a stable
// sort by time text, descending, gives, whatever order the rows come in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/time_order.h"

namespace vexa::testing {
namespace {

std::vector<std::uint32_t> newest_first(const std::vector<std::string_view>& times) {
  std::vector<std::uint64_t> keys;
  for (const std::string_view t : times) keys.push_back(time_key(t));
  // The text is only asked for rows whose time is not packed: any other answer
  // here would go unnoticed if it were.
  return vexa::newest_first(std::move(keys), [&](std::uint32_t i) {
    return time_key(times[i]) == 0 ? times[i] : std::string_view("\xFF not asked");
  });
}

std::vector<std::uint32_t> by_stable_sort(const std::vector<std::string_view>& times) {
  std::vector<std::uint32_t> order(times.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return times[a] > times[b]; });
  return order;
}

TEST(NewestFirst, MatchesAStableSortByTimeText) {
  const std::vector<std::vector<std::string_view>> cases = {
      {},
      {"2024-01-01 00:00:00"},
      // written in time order, with runs of the same second
      {"2024-01-01 00:00:00", "2024-01-01 00:00:00", "2024-01-02 00:00:00", "2024-01-02 00:00:00",
       "2024-01-02 00:00:00", "2025-06-30 23:59:59"},
      // out of order
      {"2024-01-02 00:00:00", "2024-01-01 00:00:00", "2024-01-02 00:00:00", "2023-12-31 23:59:59"},
      // two tables one after the other, each oldest first, times shared across them
      {"2024-01-01 00:00:00", "2024-01-03 00:00:00", "2024-01-03 00:00:00", "2024-01-05 00:00:00",
       "2024-01-02 00:00:00", "2024-01-03 00:00:00", "2024-01-05 00:00:00", "2024-01-06 00:00:00"},
      // other forms among the stored one: a prefix sorts first, text by bytes
      {"2024-01-01 00:00:00", "2024-01-01", "2024-01-01 00:00:00", "x", "", "2024-01-01 00:00:00.5",
       "2024-01-01 00:00:00"},
      {"2024-01-01", "2024-01-01 00:00:00", "2024-01-02"},
  };
  for (const auto& times : cases) {
    EXPECT_EQ(newest_first(times), by_stable_sort(times)) << ::testing::PrintToString(times);
  }
  // Many short runs, the most and one more than the most merged, and long ones.
  for (const std::size_t runs : {15u, 16u, 17u, 400u}) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 1200; ++i) {
      const std::size_t day = (i % (1200 / runs + 1)) / 2 + 1;
      texts.push_back("2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day % 29 + 1) + " 00:00:00");
    }
    const std::vector<std::string_view> times(texts.begin(), texts.end());
    EXPECT_EQ(newest_first(times), by_stable_sort(times)) << runs << " runs";
  }
  // No order at all: 20 days over ten years, 100 times of day each, with
  // repeats, from a fixed generator; times of one day differ in the low digits.
  std::vector<std::string> texts;
  std::uint64_t seed = 12345;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const int day = static_cast<int>((seed >> 33) % 20), t = static_cast<int>((seed >> 40) % 100);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 2015 + day / 2, 1 + day % 12, 1 + day, t % 24,
                  t * 7 % 60, t * 13 % 60);
    texts.push_back(buf);
  }
  const std::vector<std::string_view> times(texts.begin(), texts.end());
  EXPECT_EQ(newest_first(times), by_stable_sort(times));
}

TEST(NewestFirst, PackedKeysOrderAsTheirTexts) {
  const std::string_view texts[] = {"0000-00-00 00:00:00", "2024-02-29 12:34:56", "9999-12-31 23:59:59"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    char buf[kTimeSize];
    EXPECT_EQ(time_text(time_key(texts[i])), texts[i]);
    EXPECT_EQ(time_text(time_key(texts[i]), buf), texts[i]);
    if (i > 0) EXPECT_LT(time_key(texts[i - 1]), time_key(texts[i]));
  }
  for (const std::string_view odd : {"2024-02-29T12:34:56", "2024-02-29 12:34", "2024-02-29 12:34:5x", ""}) {
    EXPECT_EQ(time_key(odd), 0u) << odd;
  }
}

}  // namespace
}  // namespace vexa::testing
