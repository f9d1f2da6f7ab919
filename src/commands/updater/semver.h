// Semantic versions (Semantic Versioning 2.0.0) and their order.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;    // dot-separated pre-release identifiers
  std::vector<std::string> build;  // dot-separated build metadata
};

// MAJOR.MINOR.PATCH[-PRE][+BUILD] exactly: three numeric parts without
// leading zeros, no "v", no white space; identifiers non-empty, of ASCII
// letters, digits and hyphens; numeric pre-release identifiers without
// leading zeros.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence by Semantic Versioning 2.0.0 (numeric parts, then pre-release:
// a version with one is lower), and only when that ties, build metadata:
// none is lower than some, and two are compared identifier by identifier like
// pre-release identifiers (digits only: by value; otherwise by ASCII), the
// shorter list lower.
std::strong_ordering compare_versions(const SemVer& a, const SemVer& b);

}  // namespace vexa
