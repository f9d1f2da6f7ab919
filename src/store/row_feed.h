// Long reads handed to C++ from inside the engine. A statement's rows reach a
// callback through an aggregate function registered on the connection, so no
// row goes back through sqlite3_step and no value through the column
// interface: on a read of hundreds of thousands of rows those per-row calls
// cost more than the engine's own scan.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/result.h"
#include "store/stmt.h"

namespace vexa {

// One row of a feed: its values by 0-based column, read with the same types
// and error texts as the statement's columns.
class RowValues {
 public:
  RowValues(sqlite3_value** values, const std::vector<std::string>& names) : values_(values), names_(names) {}

  int type(int col) const { return sqlite3_value_type(values_[col]); }
  bool is_null(int col) const { return type(col) == SQLITE_NULL; }
  std::int64_t i64(int col) const { return sqlite3_value_int64(values_[col]); }
  double f64(int col) const { return sqlite3_value_double(values_[col]); }
  std::string_view text_view(int col) const;
  std::string_view name(int col) const { return names_[col]; }

  Outcome<std::int64_t> read_i64(int col) const { return strict::read_i64(*this, col); }
  Outcome<double> read_f64(int col) const { return strict::read_f64(*this, col); }
  Outcome<std::string_view> read_text_view(int col) const { return strict::read_text_view(*this, col); }

 private:
  sqlite3_value** values_;
  const std::vector<std::string>& names_;
};

// Where a feed's rows go: `each(context, row)` for every row in the
// statement's order; its first error ends the feed.
struct RowSink {
  Outcome<bool> (*each)(void* context, const RowValues& row);
  void* context;
};

// Makes feeds possible on `db`; done once when the connection opens.
Outcome<bool> register_row_feed(sqlite3* db);

// Runs one SELECT without parameters, as written, and hands its rows to
// `sink`. Answers the sink's first error or the engine's, as they were.
Outcome<bool> feed_rows(sqlite3* db, std::string_view sql, RowSink sink);

}  // namespace vexa
