#include "bridge/json_text.h"

#include <charconv>
#include <cmath>

namespace vexa {

// True when `s` is well-formed UTF-8 with nothing JSON must escape: no control
// character, quote or backslash. Such a text is written as it stands; any
// other goes through the serializer, which escapes and replaces.
bool JsonTextWriter::writes_as_is(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  auto cont = [&](std::size_t n, unsigned char lo, unsigned char hi) {
    if (static_cast<std::size_t>(end - p) <= n) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (std::size_t i = 2; i <= n; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += n + 1;
    return true;
  };
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      if (b < 0x20 || b == '"' || b == '\\') return false;
      ++p;
      continue;
    }
    // The ranges of RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool ok = false;
    if (b >= 0xC2 && b <= 0xDF) ok = cont(1, 0x80, 0xBF);
    else if (b == 0xE0) ok = cont(2, 0xA0, 0xBF);
    else if (b == 0xED) ok = cont(2, 0x80, 0x9F);
    else if (b >= 0xE1 && b <= 0xEF) ok = cont(2, 0x80, 0xBF);
    else if (b == 0xF0) ok = cont(3, 0x90, 0xBF);
    else if (b >= 0xF1 && b <= 0xF3) ok = cont(3, 0x80, 0xBF);
    else if (b == 0xF4) ok = cont(3, 0x80, 0x8F);
    if (!ok) return false;
  }
  return true;
}

void JsonTextWriter::number(double v) {
  // Whole numbers of up to 15 digits, most quantities and many prices, come
  // out of the serializer's shortest form as their digits and ".0"; written
  // directly they skip it.
  if (v > -1e15 && v < 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(v)).ptr;
    out_.append(buf, end).append(".0");
    return;
  }
  ser_.dump(Json(v), false, false, 0);
}

void JsonTextWriter::string(std::string_view s) {
  if (!writes_as_is(s)) return value(Json(std::string(s)));
  out_ += '"';
  out_.append(s);
  out_ += '"';
}

}  // namespace vexa
