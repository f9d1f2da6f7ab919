// A backup copied by hand over "vexa.db" after the program ended normally:
// the next start shows exactly the backup's data, not writes made after the
// backup that a leftover write-ahead log could carry.
#include "child.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

namespace fs = std::filesystem;

std::string pipe_line(const std::string& cmd, const std::string& args) {
  return R"({"cmd":")" + cmd + R"(","args":)" + args + "}\n";
}

// Every row of the tables the writes below touch, as text.
std::string contents(const fs::path& data) {
  const Finished r = run_to_end({VEXA_BINARY, "--data-dir", data.string(), "pipe"},
                                pipe_line("get_suppliers", "{}") + pipe_line("get_products", "{}") +
                                    pipe_line("get_sales", "{}") + pipe_line("get_manual_entries", "{}"));
  EXPECT_EQ(r.code, 0);
  return r.out;
}

TEST(RestoreTest, BackupRestoredByHandOpensWithExactlyItsData) {
  TempDir data, elsewhere;
  const fs::path backup = elsewhere.path() / "vexa_backup.db";
  const auto run = [&](const std::string& lines) {
    const Finished r = run_to_end({VEXA_BINARY, "--data-dir", data.path().string(), "pipe"}, lines);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.out.find("\"error\""), std::string::npos) << r.out;
  };
  run(pipe_line("create_supplier", R"({"name":"备份前"})") + pipe_line("create_product", R"({"name":"螺丝"})") +
      pipe_line("backup_database", Json{{"destPath", backup.string()}}.dump()));
  const std::string at_backup = contents(data.path());
  run(pipe_line("create_supplier", R"({"name":"备份后"})") + pipe_line("update_product", R"({"id":1,"name":"螺母"})") +
      pipe_line("add_manual_stock", R"({"productId":1,"quantity":5})") +
      pipe_line("create_sale", R"({"items":[{"product_id":1,"quantity":1,"unit_price":2}]})"));
  // These few writes stay in the write-ahead log until the exit; a log left
  // behind by the exit would bring them back over the restored file.
  ASSERT_NE(contents(data.path()), at_backup);

  fs::copy_file(backup, data.path() / "vexa.db", fs::copy_options::overwrite_existing);
  EXPECT_EQ(contents(data.path()), at_backup);
  auto c = Conn::open((data.path() / "vexa.db").string());
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c->scalar("PRAGMA integrity_check", Col::Text).value(), "ok");
}

}  // namespace
}  // namespace vexa::testing
