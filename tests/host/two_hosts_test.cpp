// Two hosts on one data folder while a third connection holds the write lock
// for longer than the busy timeout: both hosts' writes answer SQLite's
// "database is locked" and leave nothing behind; reads go on; once the lock is
// gone both write again and the file is sound.
#include <chrono>
#include <future>

#include "child.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

class TwoHostsTest : public HostTest {};

TEST_F(TwoHostsTest, WriteLockHeldPastTheBusyTimeoutAnswersDatabaseIsLocked) {
  ok("create_supplier", J(R"({"name":"甲"})"));
  // The second host, a process of its own, started and ready.
  Child second({VEXA_BINARY, "--data-dir", dir_.path().string(), "pipe"});
  const auto answer = [&](const std::string& line) {
    second.write(line + "\n");
    return second.read_line(std::chrono::steady_clock::now() + std::chrono::seconds(60)).value_or("no answer");
  };
  ASSERT_EQ(answer(R"({"cmd":"get_app_version"})"), R"({"ok":"0.7.3"})");

  auto holder = Conn::open(db_file().string());
  ASSERT_TRUE(holder.ok());
  ASSERT_TRUE(holder->run("BEGIN IMMEDIATE").ok());
  ASSERT_TRUE(holder->run("INSERT INTO suppliers (name) VALUES ('持锁者')").ok());

  // Both hosts wait out their busy timeout at the same time.
  auto other = std::async(std::launch::async, [&] { return answer(R"({"cmd":"create_supplier","args":{"name":"乙"}})"); });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(err("create_sale", J(R"({"customerName":"丙","items":[]})")), "database is locked");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4900));
  EXPECT_EQ(other.get(), R"({"error":"database is locked"})");

  // Readers are not held up by a writer.
  EXPECT_EQ(ok("get_suppliers").size(), 1u);
  EXPECT_EQ(answer(R"({"cmd":"get_suppliers"})").find("持锁者"), std::string::npos);

  ASSERT_TRUE(holder->run("COMMIT").ok());
  const std::string names = "SELECT group_concat(name, ',') FROM (SELECT name FROM suppliers ORDER BY id)";
  EXPECT_EQ(sql_value(names), "甲,持锁者");
  EXPECT_EQ(sql_value("SELECT count(*) FROM sales"), 0);
  EXPECT_EQ(sql_value("PRAGMA integrity_check"), "ok");

  // Both write again once the lock is gone.
  ok("create_supplier", J(R"({"name":"丙"})"));
  EXPECT_EQ(answer(R"({"cmd":"create_supplier","args":{"name":"乙"}})"), R"({"ok":4})");
  EXPECT_EQ(sql_value(names), "甲,持锁者,丙,乙");
}

}  // namespace
}  // namespace vexa::testing
