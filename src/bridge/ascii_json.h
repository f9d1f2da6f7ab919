// JSON text with every character past ASCII written as a \u escape: the same
// value, in bytes a browser decodes several times faster than UTF-8 full of
// Chinese text.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace vexa {

// Hands `json` to `out` as ASCII, in pieces made from about `piece` bytes of
// it each, never splitting a character. `json` must be well-formed UTF-8, as
// every answer the writers produce is; outside strings JSON text is ASCII
// already. Stops and answers false as soon as `out` answers false.
bool write_ascii_json(std::string_view json, std::size_t piece, const std::function<bool(std::string_view)>& out);

}  // namespace vexa
