// Both line lists of this group end with `diff`, arrived minus expected,
// computed here after the rows are read (a missing expected quantity counts 0).
#pragma once

#include "bridge/json.h"

namespace vexa {

inline Json with_diffs(Json lines) {
  for (auto& line : lines) {
    const Json& expected = line["expected_qty"];
    line["diff"] = line["arrived_qty"].get<double>() - (expected.is_null() ? 0.0 : expected.get<double>());
  }
  return lines;
}

}  // namespace vexa
