/*
 * Wraps SQLite's prepare, step and column calls so that failures come back as an Outcome holding
 * the error text. Stmt::prepare compiles one statement and refuses text with a second one after
 * it; step then moves row by row, and run repeats step until there are no rows left. The strict
 * text read checks the stored type first and words a mismatch through type_error.
 */
#include "store/stmt.h"

#include <cctype>

namespace vexa {

namespace {

bool only_blank_or_comments(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
      ++i;
    } else if (s.substr(i, 2) == "--") {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (s.substr(i, 2) == "/*") {
      const auto end = s.find("*/", i + 2);
      // An unclosed block comment counts as leftover text, so prepare refuses it.
      if (end == std::string_view::npos) return false;
      i = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

const char* type_name(int t) {
  switch (t) {
    case SQLITE_NULL: return "Null";
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    default: return "Blob";
  }
}

}  // namespace

Outcome<Stmt> Stmt::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* s = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &s, &tail) != SQLITE_OK) {
    return Outcome<Stmt>::error(sqlite3_errmsg(db));
  }
  // SQLite reports success with a null statement when the text holds only blanks or comments.
  if (s == nullptr) return Outcome<Stmt>::error("empty statement");
  const std::string_view rest(tail, sql.data() + sql.size() - tail);
  if (!only_blank_or_comments(rest)) {
    // No Stmt owns the handle yet, so it must be finalized here.
    sqlite3_finalize(s);
    return Outcome<Stmt>::error("Multiple statements provided");
  }
  return Stmt(db, s);
}

Outcome<bool> Stmt::step() {
  switch (sqlite3_step(s_)) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: return Outcome<bool>::error(sqlite3_errmsg(db_));
  }
}

Outcome<bool> Stmt::run() {
  for (;;) {
    auto r = step();
    if (!r.ok() || !*r) return r;
  }
}

std::string_view Stmt::text_view(int col) const {
  // Fetch the text before its byte count: the fetch may convert the value and change its length.
  // SQL NULL gives an empty view.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string_view();
}

std::string strict::type_error(int type, int col, std::string_view name) {
  return std::string("Invalid column type ") + type_name(type) + " at index: " + std::to_string(col) +
         ", name: " + std::string(name);
}

Outcome<std::string> Stmt::read_text(int col) const {
  auto v = read_text_view(col);
  if (!v.ok()) return Outcome<std::string>::error_of(v);
  return std::string(*v);
}

}  // namespace vexa
