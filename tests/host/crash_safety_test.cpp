// A `vexa pipe` killed with SIGKILL in the middle of a stream of writes, again
// and again on the same data folder: every start after a kill succeeds, the
// file stays sound, every write whose answer was read is there, and no write
// is there by halves.
#include <signal.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "child.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 30;
constexpr int kWritesPerRound = 24;
constexpr int kSaleLines = 3;

std::vector<std::string> vexa_args(const std::filesystem::path& data, std::vector<std::string> rest) {
  std::vector<std::string> argv{VEXA_BINARY, "--data-dir", data.string()};
  argv.insert(argv.end(), rest.begin(), rest.end());
  return argv;
}

// Request i of a round: a supplier, or a sale of three lines (several
// statements that must land together).
std::string request(int round, int i) {
  const std::string name = "r" + std::to_string(round) + "-" + std::to_string(i);
  if (i % 2 == 0) return R"({"cmd":"create_supplier","args":{"name":")" + name + R"("}})";
  std::string items;
  for (int k = 0; k < kSaleLines; ++k) {
    items += std::string(k ? "," : "") + R"({"product_id":1,"quantity":)" + std::to_string(k + 1) + R"(,"unit_price":2})";
  }
  return R"({"cmd":"create_sale","args":{"customerName":")" + name + R"(","items":[)" + items + "]}}";
}

Json sql_json(Conn& c, const std::string& query, Fields fields) {
  auto r = c.records(query, fields);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error_text());
  return r.ok() ? r.value() : Json::array();
}

TEST(CrashSafetyTest, KilledPipeKeepsEveryAnsweredWriteAndNoHalfOne) {
  TempDir data;
  ASSERT_EQ(run_to_end(vexa_args(data.path(), {"call", "create_product", R"({"name":"螺丝"})"})).code, 0);

  std::mt19937 rng(20240315);
  // How many answers to read before the kill; zero or less kills during the
  // start (opening, schema, migrations) after 4 ms per step below one.
  std::uniform_int_distribution<int> answers_before_kill(-10, kWritesPerRound - 1);
  std::uniform_int_distribution<int> extra_us(0, 1500);
  std::map<std::string, std::string> answered;  // name -> kind of write

  for (int round = 0; round < kRounds; ++round) {
    Child child(vexa_args(data.path(), {"pipe"}));
    std::string stream;
    for (int i = 0; i < kWritesPerRound; ++i) stream += request(round, i) + "\n";
    ASSERT_TRUE(child.write(stream));

    const int wanted = answers_before_kill(rng);
    if (wanted <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(4 * (wanted + 10)));
    for (int read = 0; read < wanted; ++read) {
      const auto line = child.read_line(Clock::now() + std::chrono::seconds(30));
      ASSERT_TRUE(line.has_value()) << "round " << round << ": no answer " << read;
      ASSERT_TRUE(Json::parse(*line, nullptr, false).contains("ok")) << *line;
      answered["r" + std::to_string(round) + "-" + std::to_string(read)] = read % 2 == 0 ? "supplier" : "sale";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(extra_us(rng)));
    child.kill(SIGKILL);
    ASSERT_EQ(child.wait(), 128 + SIGKILL) << "round " << round << ": the child ended before the kill";

    // A fresh start after the kill.
    const Finished start = run_to_end(vexa_args(data.path(), {"call", "get_app_version"}));
    ASSERT_EQ(start.code, 0) << "round " << round << ": " << start.out;

    auto c = Conn::open((data.path() / "vexa.db").string());
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->scalar("PRAGMA integrity_check", Col::Text).value(), "ok") << "round " << round;
    EXPECT_EQ(sql_json(*c, "PRAGMA foreign_key_check", {{"table", Col::Text}}), Json::array()) << "round " << round;
    // No sale without all of its lines.
    EXPECT_EQ(sql_json(*c,
                       "SELECT customer_name FROM sales s WHERE (SELECT count(*) FROM sale_items i WHERE i.sale_id = s.id) "
                       "<> " + std::to_string(kSaleLines),
                       {{"customer_name", Col::OptText}}),
              Json::array())
        << "round " << round;
    std::map<std::string, std::string> stored;
    for (const auto& r : sql_json(*c,
                                  "SELECT name, 'supplier' AS kind FROM suppliers UNION ALL "
                                  "SELECT customer_name, 'sale' FROM sales",
                                  {{"name", Col::Text}, {"kind", Col::Text}})) {
      stored[r["name"].get<std::string>()] = r["kind"].get<std::string>();
    }
    for (const auto& [name, kind] : answered) {
      ASSERT_EQ(stored.count(name), 1u) << "round " << round << ": answered " << kind << " " << name << " is lost";
    }
  }
}

}  // namespace
}  // namespace vexa::testing
