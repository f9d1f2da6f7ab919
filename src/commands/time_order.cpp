#include "commands/time_order.h"

#include <algorithm>
#include <utility>

namespace vexa {

namespace {
constexpr std::string_view kTimeShape = "0000-00-00 00:00:00";
}  // namespace

// Two texts of the stored form differ only in their digits, so comparing the
// numbers compares the texts.
std::uint64_t time_key(std::string_view t) {
  if (t.size() != kTimeShape.size()) return 0;
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (kTimeShape[i] != '0') {
      if (t[i] != kTimeShape[i]) return 0;
    } else if (t[i] < '0' || t[i] > '9') {
      return 0;
    } else {
      n = n * 10 + static_cast<std::uint64_t>(t[i] - '0');
    }
  }
  return n | kPackedTime;
}

std::string time_text(std::uint64_t key) {
  std::string t(kTimeShape);
  std::uint64_t n = key & ~kPackedTime;
  for (std::size_t i = t.size(); i-- > 0;) {
    if (t[i] != '0') continue;
    t[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return t;
}

std::vector<std::uint32_t> newest_first(const std::vector<std::string_view>& times) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(times.size());
  bool oldest_first = true;
  for (std::uint32_t i = 0; i < keyed.size(); ++i) {
    keyed[i] = {time_key(times[i]), i};
    oldest_first = oldest_first && (keyed[i].first & kPackedTime) != 0 && (i == 0 || keyed[i - 1].first <= keyed[i].first);
  }
  std::vector<std::uint32_t> order;
  order.reserve(keyed.size());
  if (oldest_first) {
    // Rows read in the order they were written: the answer is that order
    // backwards, rows of the same time kept forwards.
    for (std::size_t end = keyed.size(); end > 0;) {
      std::size_t begin = end - 1;
      while (begin > 0 && keyed[begin - 1].first == keyed[end - 1].first) --begin;
      for (std::size_t i = begin; i < end; ++i) order.push_back(keyed[i].second);
      end = begin;
    }
    return order;
  }
  // Time descending, then index ascending: a total order, so a plain sort
  // gives what a stable sort by time alone would.
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if ((a.first & b.first & kPackedTime) != 0) {
      if (a.first != b.first) return a.first > b.first;
    } else if (const int c = times[a.second].compare(times[b.second]); c != 0) {
      return c > 0;
    }
    return a.second < b.second;
  });
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

}  // namespace vexa
