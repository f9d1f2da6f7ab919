// All texts of one long list in one block: a long history then costs a
// handful of allocations rather than several for every row, and half the memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/json_text.h"
#include "bridge/result.h"
#include "commands/time_order.h"

namespace vexa {

// Where a text sits in its block; absent for null. `plain`: JSON takes it
// as it stands, known once for a text that may be written many times.
struct TextRef {
  static constexpr std::uint32_t kNull = UINT32_MAX;
  std::uint32_t at = 0;
  std::uint32_t size = kNull;
  bool plain = false;
};

// A time of a list: packed when of the stored form, and then written back
// from the number; any other text kept in the block.
struct TimeRef {
  std::uint64_t key = 0;  // 0: a text of another form
  TextRef text;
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
  // A text column of a statement's or a feed's row: text, or null where
  // `optional`; else the reading's error.
  template <class Row>
  Outcome<TextRef> add_column(const Row& s, int col, bool optional) {
    if (optional && s.is_null(col)) return TextRef{};
    auto v = s.read_text_view(col);
    if (!v.ok()) return Outcome<TextRef>::error_of(v);
    return add(*v);
  }
  // A required time column; else the reading's error.
  template <class Row>
  Outcome<TimeRef> add_time(const Row& s, int col) {
    auto v = s.read_text_view(col);
    if (!v.ok()) return Outcome<TimeRef>::error_of(v);
    TimeRef t{time_key(*v), {}};
    if (t.key != 0) return t;
    auto kept = add(*v);
    if (!kept.ok()) return Outcome<TimeRef>::error_of(kept);
    t.text = *kept;
    return t;
  }
  void write(JsonTextWriter& out, TimeRef t) const {
    if (t.key == 0) return write(out, t.text);
    char buf[kTimeSize];
    out.raw("\"");
    out.raw(time_text(t.key, buf));
    out.raw("\"");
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

// The rows in `order` as one JSON list, each written by `write(out, row)`,
// with room for `size` bytes made first.
template <class Row, class Write>
Result write_list(const std::vector<Row>& rows, const std::vector<std::uint32_t>& order, std::size_t size,
                  Write write) {
  JsonTextWriter out;
  out.reserve(size);
  out.raw("[");
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) out.raw(",");
    write(out, rows[order[i]]);
  }
  out.raw("]");
  return JsonText{out.take()};
}

// Indices of rows newest first by the time `time_of(row)` (see time_order.h).
template <class Row, class TimeOf>
std::vector<std::uint32_t> newest_first(const std::vector<Row>& rows, const TextBlock& texts, TimeOf time_of) {
  std::vector<std::uint64_t> keys;
  keys.reserve(rows.size());
  for (const Row& r : rows) keys.push_back(time_of(r).key);
  return newest_first(std::move(keys), [&](std::uint32_t i) { return texts.view(time_of(rows[i]).text); });
}

}  // namespace vexa
