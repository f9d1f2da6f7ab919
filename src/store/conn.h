// The one SQLite connection and the statement helpers every command uses.
// Each helper runs one statement with its parameters bound by number and
// answers a value or the engine's own error text (sqlite3_errmsg), unchanged.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bridge/result.h"
#include "store/row_feed.h"
#include "store/stmt.h"

namespace vexa {

// How one result column becomes one key of a JSON record.
enum class Col { Int, OptInt, Real, OptReal, Text, OptText, Bool };

struct Field {
  const char* key;
  Col col;
};
using Fields = std::initializer_list<Field>;

// Reads column i of the current row as the field says; NULL in an optional
// field becomes null, in a required one an error.
Outcome<Json> read_field(const Stmt& s, int i, Col col);
class JsonTextWriter;
// Writes column i of the current row as read_field reads it, without the tree.
Outcome<bool> write_field(JsonTextWriter& out, const Stmt& s, int i, Col col);
// Reads the current row into a record whose keys follow `fields` in order.
Outcome<Json> read_record(const Stmt& s, Fields fields);

class Conn {
 public:
  // Read-write, created when missing, URI names allowed, no mutex of its own
  // (DbState's lock serialises use), extended result codes, 5000 ms busy timeout.
  static Outcome<Conn> open(const std::string& path);

  Conn(Conn&& o) noexcept : db_(std::exchange(o.db_, nullptr)) {}
  Conn& operator=(Conn&&) = delete;
  Conn(const Conn&) = delete;
  ~Conn();

  sqlite3* raw() const { return db_; }
  std::string errmsg() const { return sqlite3_errmsg(db_); }
  std::int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }

  // A batch of several statements, as the set-up scripts are run.
  Outcome<bool> exec_script(const char* sql);

  template <class... P>
  Outcome<Stmt> prepare(std::string_view sql, const P&... params) {
    auto s = Stmt::prepare(db_, sql);
    if (s.ok()) s->bind_all(params...);
    return s;
  }

  // Runs one statement to completion; answers null.
  template <class... P>
  Result run(std::string_view sql, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return s.as_error();
    auto r = s->run();
    if (!r.ok()) return r.as_error();
    return Json(nullptr);
  }

  // Runs one INSERT; answers the new row's id.
  template <class... P>
  Result insert(std::string_view sql, const P&... params) {
    auto r = run(sql, params...);
    if (!r.ok()) return r;
    return Json(last_insert_rowid());
  }

  // Every row as a record; answers a JSON array.
  template <class... P>
  Result records(std::string_view sql, Fields fields, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return s.as_error();
    return collect(*s, fields, false);
  }

  // Every row as a record, written straight to JSON text: for the long
  // lists, whose trees would cost several times their text in time and memory.
  template <class... P>
  Result records_text(std::string_view sql, Fields fields, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return s.as_error();
    return collect_text(*s, fields);
  }

  // Runs `each(const Stmt&)` on every row; its first error, or the engine's, ends it.
  template <class Each, class... P>
  Outcome<bool> for_rows(std::string_view sql, Each each, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return Outcome<bool>::error_of(s);
    for (;;) {
      auto more = s->step();
      if (!more.ok() || !*more) return more;
      if (auto r = each(*s); !r.ok()) return r;
    }
  }

  // Runs `each(const RowValues&)` on every row from inside the engine
  // (store/row_feed.h): for reads of hundreds of thousands of rows.
  template <class Each>
  Outcome<bool> feed(std::string_view sql, Each each) {
    return feed_rows(db_, sql, {[](void* e, const RowValues& row) { return (*static_cast<Each*>(e))(row); }, &each});
  }

  // The first row as a record, or null when there is none.
  template <class... P>
  Result first_record(std::string_view sql, Fields fields, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return s.as_error();
    return collect(*s, fields, true);
  }

  // The first column of the first row read as `col`, or null without a row.
  template <class... P>
  Result scalar(std::string_view sql, Col col, const P&... params) {
    auto s = prepare(sql, params...);
    if (!s.ok()) return s.as_error();
    return first_value(*s, col);
  }

 private:
  explicit Conn(sqlite3* db) : db_(db) {}
  static Result collect(Stmt& s, Fields fields, bool first_only);
  static Result collect_text(Stmt& s, Fields fields);
  static Result first_value(Stmt& s, Col col);

  sqlite3* db_;
};

}  // namespace vexa
