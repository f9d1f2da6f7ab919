#include "store/row_feed.h"

#include <cctype>
#include <optional>

namespace vexa {

namespace {

// The aggregate's name, and the type tag of the receiver pointer bound as its
// first argument (SQLite's pointer passing: plain SQL cannot forge one).
constexpr const char* kFeed = "feed_rows";

struct Feed {
  RowSink sink;
  std::vector<std::string> names;
  std::optional<std::string> error;  // the sink's own, kept word for word
};

void feed_step(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* feed = static_cast<Feed*>(sqlite3_value_pointer(argv[0], kFeed));
  if (feed == nullptr || static_cast<std::size_t>(argc - 1) != feed->names.size()) {
    sqlite3_result_error(ctx, "feed_rows: no receiver", -1);
    return;
  }
  auto r = feed->sink.each(feed->sink.context, RowValues(argv + 1, feed->names));
  if (!r.ok()) {
    feed->error = r.error_text();
    sqlite3_result_error(ctx, feed->error->c_str(), -1);
  }
}

void feed_final(sqlite3_context* ctx) { sqlite3_result_null(ctx); }

// The statement without trailing blanks and semicolons, so it can stand
// inside parentheses.
std::string_view body_of(std::string_view sql) {
  while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back())))) {
    sql.remove_suffix(1);
  }
  return sql;
}

}  // namespace

std::string_view RowValues::text_view(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(values_[col]));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(values_[col]))) : std::string_view();
}

Outcome<bool> register_row_feed(sqlite3* db) {
  // Direct only: never from a view, trigger or the schema.
  const int rc = sqlite3_create_function_v2(db, kFeed, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                                            feed_step, feed_final, nullptr);
  if (rc != SQLITE_OK) return Outcome<bool>::error(sqlite3_errmsg(db));
  return true;
}

Outcome<bool> feed_rows(sqlite3* db, std::string_view sql, RowSink sink) {
  Feed feed{sink, {}, std::nullopt};
  {
    // Prepared alone first: it must be one statement, and its columns' names
    // are the ones a type error names.
    auto plain = Stmt::prepare(db, sql);
    if (!plain.ok()) return Outcome<bool>::error_of(plain);
    if (!plain->read_only() || plain->column_count() == 0) {
      return Outcome<bool>::error("only a query's rows can be fed");
    }
    // the receiver is the wrapper's one parameter
    if (plain->parameter_count() != 0) return Outcome<bool>::error("a fed query takes no parameters");
    for (int i = 0; i < plain->column_count(); ++i) feed.names.emplace_back(plain->name(i));
  }
  // The columns renamed by position, so any names (repeated, expressions) do;
  // a line of its own each side of the statement, so a closing comment ends.
  // SQLite keeps a subquery's ORDER BY when it is the only source of an
  // aggregate other than count, min and max, so rows come in its order.
  std::string list, args;
  for (std::size_t i = 0; i < feed.names.size(); ++i) {
    list += (i ? ", c" : "c") + std::to_string(i);
    args += ", c" + std::to_string(i);
  }
  const std::string wrapped = "WITH fed(" + list + ") AS (\n" + std::string(body_of(sql)) + "\n)\nSELECT " + kFeed +
                              "(?1" + args + ") FROM fed";
  auto s = Stmt::prepare(db, wrapped);
  if (!s.ok()) return Outcome<bool>::error_of(s);
  s->bind_pointer(1, &feed, kFeed);
  auto done = s->run();
  if (feed.error) return Outcome<bool>::error(*feed.error);
  return done;
}

}  // namespace vexa
