// All texts of one long list in one block: a long history then costs a
// handful of allocations rather than several for every row, and half the memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/json_text.h"
#include "store/stmt.h"

namespace vexa {

// Where a text sits in its block; absent for null. `plain`: JSON takes it
// as it stands, known once for a text that may be written many times.
struct TextRef {
  static constexpr std::uint32_t kNull = UINT32_MAX;
  std::uint32_t at = 0;
  std::uint32_t size = kNull;
  bool plain = false;
};

class TextBlock {
 public:
  Outcome<TextRef> add(std::string_view t) {
    if (block_.size() + t.size() >= TextRef::kNull) return Outcome<TextRef>::error("the list is too long");
    TextRef r{static_cast<std::uint32_t>(block_.size()), static_cast<std::uint32_t>(t.size()),
              JsonTextWriter::writes_as_is(t)};
    block_.append(t);
    return r;
  }
  // A text column: text, or null where `optional`; else the reading's error.
  Outcome<TextRef> add_column(const Stmt& s, int col, bool optional) {
    if (optional && s.is_null(col)) return TextRef{};
    auto v = s.read_text_view(col);
    if (!v.ok()) return Outcome<TextRef>::error_of(v);
    return add(*v);
  }
  void write(JsonTextWriter& out, TextRef r) const {
    if (r.size == TextRef::kNull) {
      out.null();
    } else if (r.plain) {
      out.raw("\"");
      out.raw(view(r));
      out.raw("\"");
    } else {
      out.string(view(r));
    }
  }
  std::string_view view(TextRef r) const { return std::string_view(block_).substr(r.at, r.size); }
  std::size_t size() const { return block_.size(); }

 private:
  std::string block_;
};

}  // namespace vexa
