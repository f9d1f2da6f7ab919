// JSON text with every character past ASCII written as a \u escape: the same
// value, in bytes a browser decodes several times faster than UTF-8 full of
// Chinese text.
#pragma once

#include <string>

namespace vexa {

// `json` must be well-formed UTF-8, as every answer the writers produce is;
// outside strings JSON text is ASCII already. A text that is all ASCII comes
// back as it was, without a copy.
std::string ascii_json(std::string json);

}  // namespace vexa
