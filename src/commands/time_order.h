// Time texts in the stored form "YYYY-MM-DD HH:MM:SS" packed into numbers
// that order exactly as the texts do, byte by byte: sorting years of rows by
// time then compares numbers, not texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

inline constexpr std::uint64_t kPackedTime = std::uint64_t{1} << 63;

// The text's 14 digits read as one number, with kPackedTime set; 0 for any
// text not of the stored form, which must then be compared as text.
std::uint64_t time_key(std::string_view t);
// The text a packed key was made from, written into `buf`.
inline constexpr std::size_t kTimeSize = 19;
std::string_view time_text(std::uint64_t key, char (&buf)[kTimeSize]);
std::string time_text(std::uint64_t key);

// Indices of rows newest first, by their time keys, as SQLite's ORDER BY … DESC
// orders the texts (byte by byte, a prefix before the longer text); equal
// times keep their order. `text_of(i)` is the text of row i, asked only when
// its key is 0.
std::vector<std::uint32_t> newest_first(std::vector<std::uint64_t> keys,
                                        const std::function<std::string_view(std::uint32_t)>& text_of);

}  // namespace vexa
