// One prepared statement, owned: finalized in the destructor. Parameters are
// bound by number (1-based, ?1..?n as written in the SQL); columns are read by
// 0-based index. A text holding more than one statement is refused, so a
// command's SQL always runs exactly as written.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "bridge/result.h"

namespace vexa {

// The strict typed reads of a row's values, shared by statements and the rows
// a feed hands over (store/row_feed.h): `Row` answers type(col), i64(col),
// f64(col), text_view(col) and name(col) as a statement's columns do.
namespace strict {

// "Invalid column type Text at index: 0, name: product_id"
std::string type_error(int type, int col, std::string_view name);

template <class Row>
Outcome<std::int64_t> read_i64(const Row& r, int col) {
  if (r.type(col) != SQLITE_INTEGER) return Outcome<std::int64_t>::error(type_error(r.type(col), col, r.name(col)));
  return r.i64(col);
}

template <class Row>
Outcome<double> read_f64(const Row& r, int col) {
  const int t = r.type(col);
  if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) return Outcome<double>::error(type_error(t, col, r.name(col)));
  return r.f64(col);
}

template <class Row>
Outcome<std::string_view> read_text_view(const Row& r, int col) {
  if (r.type(col) != SQLITE_TEXT) return Outcome<std::string_view>::error(type_error(r.type(col), col, r.name(col)));
  return r.text_view(col);
}

}  // namespace strict

class Stmt {
 public:
  static Outcome<Stmt> prepare(sqlite3* db, std::string_view sql);

  Stmt(Stmt&& o) noexcept : db_(o.db_), s_(std::exchange(o.s_, nullptr)) {}
  Stmt& operator=(Stmt&&) = delete;
  Stmt(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s_); }

  template <class... P>
  void bind_all(const P&... params) {
    int i = 0;
    (bind(++i, params), ...);
  }
  void bind(int i, std::nullptr_t) { sqlite3_bind_null(s_, i); }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void bind(int i, int v) { sqlite3_bind_int64(s_, i, v); }
  void bind(int i, double v) { sqlite3_bind_double(s_, i, v); }
  void bind(int i, std::string_view v) {
    sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void bind(int i, const std::string& v) { bind(i, std::string_view(v)); }
  void bind(int i, const char* v) { bind(i, std::string_view(v)); }
  // A pointer only a function asking for the same `tag` can see.
  void bind_pointer(int i, void* p, const char* tag) { sqlite3_bind_pointer(s_, i, p, tag, nullptr); }
  template <class T>
  void bind(int i, const std::optional<T>& v) {
    if (v) bind(i, *v);
    else bind(i, nullptr);
  }

  // Advances one row: true when a row is ready, false when done, or the
  // engine's error text.
  Outcome<bool> step();
  // Runs to completion, discarding rows.
  Outcome<bool> run();

  int type(int col) const { return sqlite3_column_type(s_, col); }
  bool is_null(int col) const { return type(col) == SQLITE_NULL; }
  std::int64_t i64(int col) const { return sqlite3_column_int64(s_, col); }
  double f64(int col) const { return sqlite3_column_double(s_, col); }
  std::string text(int col) const { return std::string(text_view(col)); }
  // Valid until the next step or the next read of the same column.
  std::string_view text_view(int col) const;
  std::string_view name(int col) const { return sqlite3_column_name(s_, col); }
  int column_count() const { return sqlite3_column_count(s_); }
  bool read_only() const { return sqlite3_stmt_readonly(s_) != 0; }
  int parameter_count() const { return sqlite3_bind_parameter_count(s_); }

  // Strict typed reads: the value must be stored as that type (an integer
  // reads as a number too); anything else is an error naming the column.
  Outcome<std::int64_t> read_i64(int col) const { return strict::read_i64(*this, col); }
  Outcome<double> read_f64(int col) const { return strict::read_f64(*this, col); }
  Outcome<std::string> read_text(int col) const;
  Outcome<std::string_view> read_text_view(int col) const { return strict::read_text_view(*this, col); }

 private:
  Stmt(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}

  sqlite3* db_;
  sqlite3_stmt* s_;
};

}  // namespace vexa
