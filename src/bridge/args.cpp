/*
 * Turns a command's JSON arguments into typed values, one per declared spec and in the same order.
 * read_args looks up each key and passes its value to read_value, which picks the reader for the
 * declared type. A reader gives back either the value or a text saying what was found and what was
 * expected. On such a text read_args stops and wraps it with the key and the command.
 */
#include "bridge/args.h"

#include <limits>

#include "bridge/errors.h"

namespace vexa {

namespace {

// How the JSON reader names a value it did not expect.
std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + v.dump() + "`";
    // dump() adds the quotes and escapes, so the text ab reads as string "ab".
    case Json::value_t::string: return "string " + v.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::string invalid_type(const Json& v, std::string_view expected) {
  return "invalid type: " + describe(v) + ", expected " + std::string(expected);
}

// A JSON integer within the signed 64-bit range; 2.0, 1e3 and 2^63 are not.
Outcome<std::int64_t> read_int(const Json& v) {
  // is_number_integer() is true for unsigned values as well, and those must take the range check
  // below: 9223372036854775808 (2^63) converted here would come out negative.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
    return Outcome<std::int64_t>::error("invalid value: integer `" + v.dump() + "`, expected i64");
  }
  return Outcome<std::int64_t>::error(invalid_type(v, "i64"));
}

Outcome<double> read_number(const Json& v) {
  // Integers pass too: 3 is read as 3.0, while one beyond 2^53 may be rounded.
  if (v.is_number()) return v.get<double>();
  return Outcome<double>::error(invalid_type(v, "f64"));
}

Outcome<std::string> read_string(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return Outcome<std::string>::error(invalid_type(v, "a string"));
}

// A required field of an input record: present and of its type.
template <class T, class Reader>
std::optional<std::string> read_item_field(const Json& obj, const char* key, T& out, Reader reader) {
  // A null counts as present here, so it reaches the reader and fails as an invalid type, whereas
  // read_args treats a null argument as absent.
  const auto it = obj.find(key);
  if (it == obj.end()) return "missing field `" + std::string(key) + "`";
  auto r = reader(*it);
  if (!r.ok()) return r.error_text();
  out = *r;
  return std::nullopt;
}

// Answers the error text, or nullopt on success. Keys that are not read here are ignored.
std::optional<std::string> read_item(const Json& e, PackageItemInput& out) {
  if (!e.is_object()) return invalid_type(e, "struct PackageItemInput");
  if (auto err = read_item_field(e, "product_id", out.product_id, read_int)) return err;
  return read_item_field(e, "quantity", out.quantity, read_number);
}

std::optional<std::string> read_item(const Json& e, SaleItemInput& out) {
  if (!e.is_object()) return invalid_type(e, "struct SaleItemInput");
  if (auto err = read_item_field(e, "product_id", out.product_id, read_int)) return err;
  if (auto err = read_item_field(e, "quantity", out.quantity, read_number)) return err;
  return read_item_field(e, "unit_price", out.unit_price, read_number);
}

// The type of the local item selects the read_item overload, so a new kind of line needs its own
// overload. One bad element fails the entire list; an empty array gives an empty list.
template <class Item>
Outcome<Args::Value> read_items(const Json& v) {
  if (!v.is_array()) return Outcome<Args::Value>::error(invalid_type(v, "a sequence"));
  std::vector<Item> items;
  items.reserve(v.size());
  for (const auto& e : v) {
    Item item{};
    if (auto err = read_item(e, item)) return Outcome<Args::Value>::error(*err);
    items.push_back(item);
  }
  return Args::Value(std::move(items));
}

Outcome<Args::Value> read_strings(const Json& v) {
  if (!v.is_array()) return Outcome<Args::Value>::error(invalid_type(v, "a sequence"));
  std::vector<std::string> out;
  out.reserve(v.size());
  for (const auto& e : v) {
    auto s = read_string(e);
    if (!s.ok()) return Outcome<Args::Value>::error(s.error_text());
    out.push_back(std::move(*s));
  }
  return Args::Value(std::move(out));
}

// Moves a scalar reader's value into the variant, or carries its error text over unchanged.
template <class T>
Outcome<Args::Value> lift(Outcome<T> r) {
  if (!r.ok()) return Outcome<Args::Value>::error(r.error_text());
  return Args::Value(std::move(*r));
}

Outcome<Args::Value> read_value(ArgType type, const Json& v) {
  switch (type) {
    case ArgType::Int: return lift(read_int(v));
    case ArgType::Number: return lift(read_number(v));
    case ArgType::Str: return lift(read_string(v));
    case ArgType::StrList: return read_strings(v);
    case ArgType::PackageItems: return read_items<PackageItemInput>(v);
    case ArgType::SaleItems: return read_items<SaleItemInput>(v);
  }
  // The switch covers every ArgType, so only a value outside the enum gets here.
  return Outcome<Args::Value>::error("unknown argument type");
}

}  // namespace

Outcome<Args> read_args(std::string_view command, const std::vector<ArgSpec>& specs, const Json& args) {
  if (!args.is_null() && !args.is_object()) {
    return Outcome<Args>::error(errors::args_not_object(command, invalid_type(args, "a map")));
  }
  std::vector<Args::Value> values;
  values.reserve(specs.size());
  for (const auto& spec : specs) {
    // Stays null for a missing key, a null value and null args alike, so one test below handles
    // all three.
    const Json* v = nullptr;
    if (args.is_object()) {
      const auto it = args.find(spec.key);
      if (it != args.end() && !it->is_null()) v = &*it;
    }
    if (v == nullptr) {
      if (!spec.optional) {
        return Outcome<Args>::error(errors::invalid_args(spec.key, command, errors::missing_key(command, spec.key)));
      }
      // Holds the position of an absent argument: for update_batch without supplierId, notes still
      // lands at index 2, where opt_str(2) looks for it.
      values.emplace_back(std::monostate{});
      continue;
    }
    auto value = read_value(spec.type, *v);
    if (!value.ok()) return Outcome<Args>::error(errors::invalid_args(spec.key, command, value.error_text()));
    values.push_back(std::move(*value));
  }
  return Args(std::move(values));
}

}  // namespace vexa
