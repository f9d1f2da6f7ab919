/*
 * Turns version text into a SemVer and ranks two of them. Parsing cuts from the right: build
 * metadata after the first plus, then the pre-release after the first dash, then the three numbers
 * that remain. Comparison runs the other way, from the numbers to the pre-release to the build
 * metadata, and stops at the first difference. Both use the same digit test, so an identifier that
 * counts as numeric when parsed also does when ordered.
 */
#include "commands/updater/semver.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace vexa {

namespace {

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

bool has_leading_zero(std::string_view s) { return s.size() > 1 && s.front() == '0'; }

std::optional<std::uint64_t> numeric_part(std::string_view s) {
  if (!all_digits(s) || has_leading_zero(s)) return std::nullopt;
  std::uint64_t v = 0;
  // A value beyond 64 bits makes from_chars report an error, so 18446744073709551616 is refused
  // rather than wrapped.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits at dots; nullopt when any identifier is malformed.
std::optional<std::vector<std::string>> identifiers(std::string_view s, bool pre_release) {
  std::vector<std::string> out;
  for (;;) {
    const auto dot = s.find('.');
    const auto id = s.substr(0, dot);
    // A doubled or trailing dot leaves an empty identifier, which is refused here: "a." passes "a"
    // and fails on the second round.
    if (!is_identifier(id) || (pre_release && all_digits(id) && has_leading_zero(id))) return std::nullopt;
    out.emplace_back(id);
    if (dot == std::string_view::npos) return out;
    s.remove_prefix(dot + 1);
  }
}

// Digits-only identifiers compare by value (and, for build metadata that
// may carry leading zeros, then by text) and sort before all others.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
  const bool an = all_digits(a);
  const bool bn = all_digits(b);
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  if (an) {
    // With leading zeros gone, the longer rest is the larger number, so digits of any length
    // compare without conversion: 007 against 10 becomes one digit against two. For all zeros the
    // search gives npos, which min cuts to the size, leaving an empty rest.
    const auto av = a.substr(std::min(a.find_first_not_of('0'), a.size()));
    const auto bv = b.substr(std::min(b.find_first_not_of('0'), b.size()));
    if (av.size() != bv.size()) return av.size() <=> bv.size();
    if (const auto c = av.compare(bv); c != 0) return c <=> 0;
  }
  // Numeric identifiers get here only when equal in value: 007 sorts below 7 as text.
  return a.compare(b) <=> 0;
}

std::strong_ordering compare_lists(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (const auto c = compare_identifier(a[i], b[i]); c != 0) return c;
  }
  return a.size() <=> b.size();
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  // The plus must be cut before the dash is sought, since build metadata may hold hyphens:
  // 1.0.0+a-b has no pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    auto build = identifiers(text.substr(plus + 1), false);
    if (!build) return std::nullopt;
    v.build = std::move(*build);
    text = text.substr(0, plus);
  }
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    auto pre = identifiers(text.substr(dash + 1), true);
    if (!pre) return std::nullopt;
    v.pre = std::move(*pre);
    text = text.substr(0, dash);
  }
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    const auto n = numeric_part(text.substr(0, dot));
    if (!n) return std::nullopt;
    *parts[i] = *n;
    if (i < 2) text.remove_prefix(dot + 1);
  }
  return v;
}

std::strong_ordering compare_versions(const SemVer& a, const SemVer& b) {
  if (const auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (const auto c = compare_lists(a.pre, b.pre); c != 0) return c;
  if (a.build.empty() != b.build.empty()) return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compare_lists(a.build, b.build);
}

}  // namespace vexa
