#include "bridge/ascii_json.h"

#include <algorithm>
#include <string>

namespace vexa {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// One UTF-8 sequence: how many bytes it takes (cut short at the end of the
// text) and its code point.
struct Sequence {
  std::size_t size;
  unsigned code_point;
};

Sequence read_sequence(const unsigned char* p, const unsigned char* end) {
  const std::size_t full = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : 2;
  const std::size_t n = std::min<std::size_t>(full, static_cast<std::size_t>(end - p));
  unsigned cp = *p & (0x7F >> full);
  for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return {n, cp};
}

// Length of a code point written as \u escapes: one, or a surrogate pair.
std::size_t escaped_size(unsigned cp) { return cp < 0x10000 ? 6 : 12; }

char* put_unit(char* out, unsigned unit) {
  *out++ = '\\';
  *out++ = 'u';
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHex[(unit >> shift) & 0xF];
  return out;
}

char* put_escaped(char* out, unsigned cp) {
  if (cp < 0x10000) return put_unit(out, cp);
  cp -= 0x10000;
  out = put_unit(out, 0xD800 + (cp >> 10));
  return put_unit(out, 0xDC00 + (cp & 0x3FF));
}

// `text` escaped into `out`, which is overwritten.
void escape_into(std::string_view text, std::string& out) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  // The exact length first, so that the piece is written into one buffer.
  std::size_t size = 0;
  for (const auto* p = begin; p < end;) {
    if (*p < 0x80) {
      ++size;
      ++p;
      continue;
    }
    const Sequence s = read_sequence(p, end);
    size += escaped_size(s.code_point);
    p += s.size;
  }
  out.resize(size);
  char* w = out.data();
  for (const auto* p = begin; p < end;) {
    if (*p < 0x80) {
      *w++ = static_cast<char>(*p++);
      continue;
    }
    const Sequence s = read_sequence(p, end);
    w = put_escaped(w, s.code_point);
    p += s.size;
  }
}

bool is_continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

}  // namespace

bool write_ascii_json(std::string_view json, std::size_t piece, const std::function<bool(std::string_view)>& out) {
  std::string buffer;
  for (std::size_t at = 0; at < json.size();) {
    std::size_t end = std::min(json.size(), at + std::max<std::size_t>(piece, 1));
    // A piece ends before a character's first byte: back to it, or past it
    // when the piece is shorter than the character.
    while (end < json.size() && end > at && is_continuation(json[end])) --end;
    if (end == at)
      for (++end; end < json.size() && is_continuation(json[end]);) ++end;
    escape_into(json.substr(at, end - at), buffer);
    if (!out(buffer)) return false;
    at = end;
  }
  return true;
}

}  // namespace vexa
