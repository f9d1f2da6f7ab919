/*
 * Gives each test its own temporary folder, command index and open database. SetUp fills the
 * registry, points the host at the folder, fixes the clock and opens the database through restart;
 * after that, commands go through call, which ok and err wrap with opposite expectations, while
 * direct SQL uses the same connection. TearDown closes the host before the members are destroyed
 * and the folder is removed.
 */
#include "fixture.h"

#include <random>

namespace vexa::testing {

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("vexa-test-" + std::to_string(rd()) + std::to_string(rd()));
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another draw and is never shared.
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Json J(std::string_view text) { return Json::parse(text); }

void HostTest::SetUp() {
  register_all_commands(reg_);
  const auto dir = dir_.path();
  host_.data_dir = [dir]() -> Outcome<std::filesystem::path> { return dir; };
  // 09:30:05 on 15 March 2024, unless a test sets another clock.
  host_.local_now = [] {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_sec = 5;
    return t;
  };
  restart();
}

void HostTest::TearDown() { host_.close(); }

void HostTest::restart() {
  host_.close();
  auto db = run_setup(host_.data_dir);
  ASSERT_TRUE(db.ok()) << db.error_text();
  host_.db = std::move(*db);
}

Result HostTest::call(std::string_view name, const Json& args) { return reg_.dispatch(host_, name, args); }

Json HostTest::ok(std::string_view name, const Json& args) {
  Result r = call(name, args);
  EXPECT_TRUE(r.ok()) << name << " " << args.dump() << " answered the error: " << (r.ok() ? "" : r.error_text());
  // EXPECT records the failure and goes on, so the error case must return before the value is
  // read.
  if (!r.ok()) return Json();
  if (!r.is_text()) return r.value();
  // Long lists answer text: it must read back as JSON, as the callers will read it.
  const Json value = Json::parse(r.text(), nullptr, false);
  EXPECT_FALSE(value.is_discarded()) << name << " answered text that is not JSON";
  return value;
}

std::string HostTest::err(std::string_view name, const Json& args) {
  Result r = call(name, args);
  EXPECT_FALSE(r.ok()) << name << " " << args.dump() << " succeeded with " << (!r.ok() ? "" : r.is_text() ? r.text() : r.value().dump());
  return r.ok() ? std::string() : r.error_text();
}

void HostTest::sql(const std::string& script) {
  auto r = host_.db->with([&](Conn& c) { return c.exec_script(script.c_str()); });
  ASSERT_TRUE(r.ok()) << r.error_text() << "\n" << script;
}

Json HostTest::sql_value(const std::string& query) {
  return host_.db->with([&](Conn& c) -> Json {
    auto s = c.prepare(query);
    if (!s.ok()) {
      ADD_FAILURE() << s.error_text();
      return nullptr;
    }
    auto row = s->step();
    // A failed step, an empty result and an SQL NULL all read as null.
    if (!row.ok() || !*row) return nullptr;
    switch (s->type(0)) {
      case SQLITE_INTEGER: return s->i64(0);
      case SQLITE_FLOAT: return s->f64(0);
      case SQLITE_TEXT: return s->text(0);
      default: return nullptr;
    }
  });
}

}  // namespace vexa::testing
