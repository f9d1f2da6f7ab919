// JSON text written piece by piece, formatted exactly as to_text formats a
// tree: for answers too long to build as a tree first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/json.h"

namespace vexa {

class JsonTextWriter {
 public:
  JsonTextWriter() : out_(), ser_(nlohmann::detail::output_adapter<char, std::string>(out_), ' ', kReplace) {}
  // The serializer writes into out_ by reference.
  JsonTextWriter(const JsonTextWriter&) = delete;
  JsonTextWriter& operator=(const JsonTextWriter&) = delete;

  // Room for `n` bytes up front: a long text then grows without copies.
  void reserve(std::size_t n) { out_.reserve(n); }
  // Structural text: brackets, braces and commas.
  void raw(std::string_view s) { out_.append(s); }
  void value(const Json& v) { ser_.dump(v, false, false, 0); }
  void number(double v);
  void number(std::int64_t v) { ser_.dump(Json(v), false, false, 0); }
  void null() { out_.append("null"); }
  // A string value; the same text value(Json(s)) writes, without the tree.
  void string(std::string_view s);
  // True when string(s) writes `s` as it stands between the quotes.
  static bool writes_as_is(std::string_view s);
  // `"key":`
  void key(std::string_view k) {
    string(k);
    out_ += ':';
  }
  std::size_t size() const { return out_.size(); }
  // The text written so far; the writer is spent afterwards.
  std::string take() { return std::move(out_); }

 private:
  static constexpr auto kReplace = Json::error_handler_t::replace;
  std::string out_;
  nlohmann::detail::serializer<Json> ser_;
};

}  // namespace vexa
