// Time texts in the stored form "YYYY-MM-DD HH:MM:SS" packed into numbers
// that order exactly as the texts do, byte by byte: sorting years of rows by
// time then compares numbers, not texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

inline constexpr std::uint64_t kPackedTime = std::uint64_t{1} << 63;

// The text's 14 digits read as one number, with kPackedTime set; 0 for any
// text not of the stored form, which must then be compared as text.
std::uint64_t time_key(std::string_view t);
// The text a packed key was made from.
std::string time_text(std::uint64_t key);

// Indices of `times` newest first, as SQLite's ORDER BY … DESC orders texts
// (byte by byte, a prefix before the longer text); equal times keep their order.
std::vector<std::uint32_t> newest_first(const std::vector<std::string_view>& times);

// The same for rows, by the time text `time_of(row)`.
template <class Row, class TimeOf>
std::vector<std::uint32_t> newest_first(const std::vector<Row>& rows, TimeOf time_of) {
  std::vector<std::string_view> times;
  times.reserve(rows.size());
  for (const Row& r : rows) times.push_back(time_of(r));
  return newest_first(times);
}

}  // namespace vexa
