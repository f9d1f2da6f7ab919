#include "commands/time_order.h"

#include <algorithm>
#include <utility>

namespace vexa {

namespace {
constexpr std::string_view kTimeShape = "0000-00-00 00:00:00";
static_assert(kTimeShape.size() == kTimeSize);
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

std::string_view time_text(std::uint64_t key, char (&buf)[kTimeSize]) {
  std::uint64_t n = key & ~kPackedTime;
  for (std::size_t i = kTimeSize; i-- > 0;) {
    if (kTimeShape[i] != '0') {
      buf[i] = kTimeShape[i];
    } else {
      buf[i] = static_cast<char>('0' + n % 10);
      n /= 10;
    }
  }
  return {buf, kTimeSize};
}

std::string time_text(std::uint64_t key) {
  char buf[kTimeSize];
  return std::string(time_text(key, buf));
}

namespace {

// Indices by packed time, newest first, equal times in index order: a radix
// sort of the inverted keys, 16 bits a pass from the lowest, each pass stable.
// Passes whose digit every key shares are skipped (the top ones, always).
std::vector<std::uint32_t> radix_newest_first(const std::vector<std::uint64_t>& keys) {
  constexpr int kBits = 16;
  std::vector<std::uint32_t> from(keys.size()), to(keys.size());
  for (std::uint32_t i = 0; i < from.size(); ++i) from[i] = i;
  std::vector<std::uint32_t> at(std::size_t{1} << kBits);
  for (int shift = 0; shift < 64; shift += kBits) {
    const auto digit = [&](std::uint32_t i) { return (~keys[i] >> shift) & ((1u << kBits) - 1); };
    std::fill(at.begin(), at.end(), 0);
    for (const std::uint32_t i : from) ++at[digit(i)];
    if (from.empty() || at[digit(from[0])] == from.size()) continue;
    std::uint32_t sum = 0;
    for (auto& n : at) sum += std::exchange(n, sum);
    for (const std::uint32_t i : from) to[at[digit(i)]++] = i;
    from.swap(to);
  }
  return from;
}

}  // namespace

std::vector<std::uint32_t> newest_first(std::vector<std::uint64_t> keys,
                                        const std::function<std::string_view(std::uint32_t)>& text_of) {
  // Rows mostly come as they were written, oldest first, from one table or a
  // few one after another: then each such run is its order backwards, rows of
  // the same time kept forwards, and the runs are merged. A merge keeps the
  // earlier run's rows first among equal times, so the order stays stable.
  constexpr std::size_t kMostRuns = 16;
  std::vector<std::size_t> runs;  // where each run of non-decreasing times begins
  bool packed = true;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    packed = packed && (keys[i] & kPackedTime) != 0;
    if (i == 0 || keys[i - 1] > keys[i]) runs.push_back(i);
  }
  // Packed times in any other order: a radix sort, which is stable.
  if (packed && runs.size() > kMostRuns) return radix_newest_first(keys);
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  if (packed) {
    runs.push_back(keys.size());
    for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
      for (std::size_t end = runs[r + 1]; end > runs[r];) {
        std::size_t begin = end - 1;
        while (begin > runs[r] && keys[begin - 1] == keys[end - 1]) --begin;
        for (std::size_t i = begin; i < end; ++i) order.push_back(static_cast<std::uint32_t>(i));
        end = begin;
      }
      if (r > 0) {
        std::inplace_merge(order.begin(), order.begin() + runs[r], order.end(),
                           [&](std::uint32_t a, std::uint32_t b) { return keys[a] > keys[b]; });
      }
    }
    return order;
  }
  // Times of other forms: time descending, then index ascending, a total
  // order, so a plain sort gives what a stable sort by time alone would.
  for (std::uint32_t i = 0; i < keys.size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if ((keys[a] & keys[b] & kPackedTime) != 0) {
      if (keys[a] != keys[b]) return keys[a] > keys[b];
    } else {
      char buf_a[kTimeSize], buf_b[kTimeSize];
      const std::string_view ta = keys[a] != 0 ? time_text(keys[a], buf_a) : text_of(a);
      const std::string_view tb = keys[b] != 0 ? time_text(keys[b], buf_b) : text_of(b);
      if (const int c = ta.compare(tb); c != 0) return c > 0;
    }
    return a < b;
  });
  return order;
}

}  // namespace vexa
