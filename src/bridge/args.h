// Command arguments: their declaration (key, type, optionality, in the
// command's order) and the reading and checking of one JSON object of
// arguments against it. Nothing else in the host parses arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/json.h"
#include "bridge/result.h"

namespace vexa {

// Input lines inside item lists; their keys are snake_case.
struct PackageItemInput {
  std::int64_t product_id;
  double quantity;
};
struct SaleItemInput {
  std::int64_t product_id;
  double quantity;
  double unit_price;
};

enum class ArgType { Int, Number, Str, StrList, PackageItems, SaleItems };

struct ArgSpec {
  const char* key;
  ArgType type;
  bool optional;
};

namespace arg {
constexpr ArgSpec i64(const char* k) { return {k, ArgType::Int, false}; }
constexpr ArgSpec opt_i64(const char* k) { return {k, ArgType::Int, true}; }
constexpr ArgSpec f64(const char* k) { return {k, ArgType::Number, false}; }
constexpr ArgSpec opt_f64(const char* k) { return {k, ArgType::Number, true}; }
constexpr ArgSpec str(const char* k) { return {k, ArgType::Str, false}; }
constexpr ArgSpec opt_str(const char* k) { return {k, ArgType::Str, true}; }
constexpr ArgSpec strs(const char* k) { return {k, ArgType::StrList, false}; }
constexpr ArgSpec package_items(const char* k) { return {k, ArgType::PackageItems, false}; }
constexpr ArgSpec sale_items(const char* k) { return {k, ArgType::SaleItems, false}; }
}  // namespace arg

// The arguments of one call, read and checked, by position in the declaration.
// Accessors expect the declared type; asking for another is a programming error.
class Args {
 public:
  using Value = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::string>,
                             std::vector<PackageItemInput>, std::vector<SaleItemInput>>;

  explicit Args(std::vector<Value> values) : v_(std::move(values)) {}

  std::int64_t i64(std::size_t i) const { return std::get<std::int64_t>(v_.at(i)); }
  double f64(std::size_t i) const { return std::get<double>(v_.at(i)); }
  const std::string& str(std::size_t i) const { return std::get<std::string>(v_.at(i)); }
  const std::vector<std::string>& strs(std::size_t i) const { return std::get<std::vector<std::string>>(v_.at(i)); }
  const std::vector<PackageItemInput>& package_items(std::size_t i) const {
    return std::get<std::vector<PackageItemInput>>(v_.at(i));
  }
  const std::vector<SaleItemInput>& sale_items(std::size_t i) const {
    return std::get<std::vector<SaleItemInput>>(v_.at(i));
  }
  std::optional<std::int64_t> opt_i64(std::size_t i) const { return opt<std::int64_t>(i); }
  std::optional<double> opt_f64(std::size_t i) const { return opt<double>(i); }
  std::optional<std::string> opt_str(std::size_t i) const { return opt<std::string>(i); }

 private:
  template <class T>
  std::optional<T> opt(std::size_t i) const {
    const auto& v = v_.at(i);
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    return std::get<T>(v);
  }
  std::vector<Value> v_;
};

// Reads `args` (a JSON object; null counts as an empty one) in declaration
// order. The first argument that is missing or of the wrong type fails the
// whole call with the bridge's "invalid args" text.
Outcome<Args> read_args(std::string_view command, const std::vector<ArgSpec>& specs, const Json& args);

}  // namespace vexa
