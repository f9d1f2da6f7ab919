/*
 * Turns the rows of a SQLite statement into JSON and manages the life of the connection. The query
 * templates in the header prepare and bind a statement, then pass it to one of the collectors
 * here, which steps it and converts each row by its field list. One path builds a Json tree
 * through read_field, the other writes text directly through write_field, and the two must agree
 * on every column type. Errors from stepping or reading end the work at once and discard what was
 * gathered.
 */
#include "store/conn.h"

#include "bridge/json_text.h"

namespace vexa {

// NULL is tested before the switch for the optional kinds only; in a required column it reaches
// the strict read, which reports it.
Outcome<Json> read_field(const Stmt& s, int i, Col col) {
  const bool optional = col == Col::OptInt || col == Col::OptReal || col == Col::OptText;
  if (optional && s.is_null(i)) return Json(nullptr);
  switch (col) {
    case Col::Int:
    case Col::OptInt: {
      auto v = s.read_i64(i);
      return v.ok() ? Outcome<Json>(Json(*v)) : Outcome<Json>::error_of(v);
    }
    case Col::Bool: {
      auto v = s.read_i64(i);
      return v.ok() ? Outcome<Json>(Json(*v != 0)) : Outcome<Json>::error_of(v);
    }
    case Col::Real:
    case Col::OptReal: {
      auto v = s.read_f64(i);
      return v.ok() ? Outcome<Json>(Json(*v)) : Outcome<Json>::error_of(v);
    }
    case Col::Text:
    case Col::OptText: {
      auto v = s.read_text(i);
      return v.ok() ? Outcome<Json>(Json(std::move(*v))) : Outcome<Json>::error_of(v);
    }
  }
  // Reached only by a value outside the enum.
  return Json(nullptr);
}

Outcome<bool> write_field(JsonTextWriter& out, const Stmt& s, int i, Col col) {
  const bool optional = col == Col::OptInt || col == Col::OptReal || col == Col::OptText;
  if (optional && s.is_null(i)) {
    out.null();
    return true;
  }
  switch (col) {
    case Col::Int:
    case Col::OptInt:
    case Col::Bool: {
      auto v = s.read_i64(i);
      if (!v.ok()) return Outcome<bool>::error_of(v);
      if (col == Col::Bool) out.raw(*v != 0 ? "true" : "false");
      else out.number(*v);
      return true;
    }
    case Col::Real:
    case Col::OptReal: {
      auto v = s.read_f64(i);
      if (!v.ok()) return Outcome<bool>::error_of(v);
      out.number(*v);
      return true;
    }
    case Col::Text:
    case Col::OptText: {
      // The view points into SQLite's own buffer, which the next step invalidates, so it is
      // written out at once.
      auto v = s.read_text_view(i);
      if (!v.ok()) return Outcome<bool>::error_of(v);
      out.string(*v);
      return true;
    }
  }
  return true;
}

// Fields match columns by position, not by name: the first field takes column 0, so the SELECT
// must list its columns in the same order.
Outcome<Json> read_record(const Stmt& s, Fields fields) {
  Json rec = Json::object();
  int i = 0;
  for (const auto& f : fields) {
    auto v = read_field(s, i++, f.col);
    if (!v.ok()) return v;
    rec[f.key] = std::move(*v);
  }
  return rec;
}

Outcome<Conn> Conn::open(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails. Its message is copied before the
    // close, which would invalidate it.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Outcome<Conn>::error(msg);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  if (auto fed = register_row_feed(db); !fed.ok()) {
    // No Conn owns the handle yet, so it is closed by hand.
    sqlite3_close_v2(db);
    return Outcome<Conn>::error(fed.error_text());
  }
  return Conn(db);
}

Conn::~Conn() {
  // A moved-from Conn holds null and closes nothing.
  if (db_) sqlite3_close_v2(db_);
}

// Stops at the first failing statement; the earlier ones keep their effect unless the script
// opened a transaction.
Outcome<bool> Conn::exec_script(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : errmsg();
    sqlite3_free(err);
    return Outcome<bool>::error(msg);
  }
  return true;
}

Result Conn::collect(Stmt& s, Fields fields, bool first_only) {
  Json out = Json::array();
  for (;;) {
    auto more = s.step();
    if (!more.ok()) return more.as_error();
    if (!*more) break;
    auto rec = read_record(s, fields);
    if (!rec.ok()) return rec.as_error();
    if (first_only) return std::move(*rec);
    out.push_back(std::move(*rec));
  }
  // Without rows the answer is null for first_only and an empty array otherwise.
  return first_only ? Json(nullptr) : out;
}

// Two rows with the single field id give [{"id":1},{"id":2}], and no rows give [].
Result Conn::collect_text(Stmt& s, Fields fields) {
  JsonTextWriter out;
  out.raw("[");
  for (bool first = true;; first = false) {
    auto more = s.step();
    if (!more.ok()) return more.as_error();
    if (!*more) break;
    out.raw(first ? "{" : ",{");
    int i = 0;
    for (const auto& f : fields) {
      if (i > 0) out.raw(",");
      out.key(f.key);
      if (auto r = write_field(out, s, i++, f.col); !r.ok()) return r.as_error();
    }
    out.raw("}");
  }
  out.raw("]");
  return JsonText{out.take()};
}

Result Conn::first_value(Stmt& s, Col col) {
  auto more = s.step();
  if (!more.ok()) return more.as_error();
  if (!*more) return Json(nullptr);
  auto v = read_field(s, 0, col);
  if (!v.ok()) return v.as_error();
  return std::move(*v);
}

}  // namespace vexa
