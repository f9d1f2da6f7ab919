// The large-shop benchmark. Builds (or reuses) a busy shop's database and
// times the heavy commands through the real dispatcher, each beside its floor:
// one plain query that reads every row the command must read, once. Prints
// wall-clock and CPU medians; ratios and goals use CPU time (get_stock within
// 2x its floor, every other command within 3x or under 20 ms), except the
// pipe round trip, whose work is in the child and is judged by wall time.
//
//   vexa_bench [--dir DIR] [--runs N]
//
// With --dir the database is kept there and reused by the next run (and by
// `vexa --data-dir DIR pipe` for memory measurements); without it a temporary
// folder is used and removed.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/request.h"
#include "app/setup.h"
#include "pipe_client.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "shop_data.h"

namespace fs = std::filesystem;
using namespace vexa;

namespace {

constexpr std::uint64_t kSeed = 20240315;
// An order in transport, not archived, with arrived and pending parcels.
constexpr std::int64_t kOrder = 4900;
constexpr const char* kOrderParcel = "SF0000001049000";

using Clock = std::chrono::steady_clock;

// This process's CPU time in ms: on a machine shared with other work the wall
// clock mostly measures the neighbours.
double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
  double wall, cpu;
};

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

Timing median_ms(int runs, const std::function<void()>& once) {
  once();  // warm the page cache and the statement paths
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    const double c0 = cpu_ms();
    once();
    cpu.push_back(cpu_ms() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return {median(wall), median(cpu)};
}

struct Case {
  std::string label;
  std::function<void()> command;
  std::function<void()> floor;  // empty: no meaningful floor
  double max_ratio;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> keep;
  int runs = 11;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc) keep = argv[++i];
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else {
      std::cerr << "usage: vexa_bench [--dir DIR] [--runs N]\n";
      return 2;
    }
  }
  const fs::path dir = keep ? *keep : fs::temp_directory_path() / ("vexa-bench-" + std::to_string(getpid()));

  // As the host process does, so that the answers are timed as it builds them.
  platform::keep_freed_memory();
  Registry reg;
  register_all_commands(reg);
  Host host;
  host.data_dir = [dir]() -> Outcome<fs::path> { return dir; };
  host.local_now = platform::local_now;
  auto db = run_setup(host.data_dir);
  if (!db.ok()) {
    std::cerr << db.error_text() << "\n";
    return 1;
  }
  host.db = std::move(*db);

  const bool empty = host.db->with([](Conn& c) { return c.scalar("SELECT COUNT(*) FROM products", Col::Int); })
                         .value() == 0;
  if (empty) {
    const auto t0 = Clock::now();
    host.db->with([](Conn& c) { bench::fill_large_shop(c, kSeed); });
    std::printf("generated the large shop in %.1f s (seed %llu) in %s\n",
                std::chrono::duration<double>(Clock::now() - t0).count(), static_cast<unsigned long long>(kSeed),
                dir.c_str());
  }

  std::size_t sink = 0;  // keeps answers observable
  auto command = [&](const char* name, Json args) {
    return [&, name, args] {
      Result r = reg.dispatch(host, name, args);
      if (!r.ok()) throw std::runtime_error(std::string(name) + ": " + r.error_text());
      sink += answer_text(std::move(r)).size();  // the answer as the window and serve send it
    };
  };
  auto query = [&](std::string sql) {
    return [&, sql] {
      host.db->with([&](Conn& c) {
        auto s = c.prepare(sql, kOrder);
        if (!s.ok()) throw std::runtime_error(s.error_text());
        for (auto more = s->step(); more.ok() && *more; more = s->step()) sink += s->text(0).size();
      });
    };
  };
  auto write_sale = [&] {
    host.db->with([&](Conn& c) {
      (void)c.run("BEGIN IMMEDIATE");
      const auto sale = c.insert("INSERT INTO sales (customer_name, notes) VALUES ('F', NULL)").value().get<std::int64_t>();
      for (int p = 1; p <= 3; ++p) {
        (void)c.run("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price) VALUES (?1, ?2, 1, 1)", sale, p);
      }
      (void)c.run("COMMIT");
    });
  };
  fs::path binary = VEXA_BINARY;
  std::optional<bench::PipeClient> pipe;
  if (fs::exists(binary)) pipe.emplace(binary.string(), dir.string());

  const std::string order_rows =
      "(SELECT SUM(expected_qty) FROM batch_expected_items WHERE batch_id = ?1), "
      "(SELECT SUM(quantity) FROM batch_received_items WHERE batch_id = ?1)";
  std::vector<Case> cases = {
      {"get_stock", command("get_stock", Json::object()),
       query("SELECT (SELECT SUM(quantity) FROM package_items) + (SELECT SUM(quantity) FROM batch_received_items) + "
             "(SELECT SUM(quantity) FROM manual_stock_entries) + (SELECT SUM(quantity) FROM sale_items) + ?1 * 0"),
       2},
      {"get_sales", command("get_sales", Json::object()),
       query("SELECT (SELECT MAX(customer_name) || MAX(notes) || MAX(created_at) FROM sales), "
             "(SELECT SUM(quantity * unit_price) FROM sale_items), (SELECT MAX(name) FROM products), ?1"),
       3},
      {"get_purchase_records", command("get_purchase_records", Json::object()),
       query("SELECT (SELECT MAX(created_at) || MAX(archived) FROM purchase_batches), "
             "(SELECT SUM(expected_qty * COALESCE(purchase_price, 0)) FROM batch_expected_items), "
             "(SELECT MAX(name) FROM products), (SELECT MAX(name) FROM suppliers), ?1"),
       3},
      {"get_inbound_records", command("get_inbound_records", Json::object()),
       query("SELECT (SELECT SUM(quantity) || MAX(received_at) FROM batch_received_items), "
             "(SELECT SUM(quantity) || MAX(created_at) FROM manual_stock_entries), "
             "(SELECT MAX(created_at) FROM purchase_batches), (SELECT MAX(name) FROM products), "
             "(SELECT MAX(name) FROM suppliers), ?1"),
       3},
      {"get_batch_inbound_items", command("get_batch_inbound_items", {{"batchId", kOrder}}),
       query("SELECT " + order_rows), 3},
      {"get_batch_reconcile", command("get_batch_reconcile", {{"batchId", kOrder}}),
       query("SELECT " + order_rows +
             ", (SELECT COUNT(*) || MAX(number) FROM tracking_numbers WHERE batch_id = ?1), "
             "(SELECT SUM(pi.quantity) FROM package_items pi JOIN tracking_numbers t ON pi.tracking_number_id = t.id "
             "WHERE t.batch_id = ?1)"),
       3},
      {"scan_tracking_number", command("scan_tracking_number", {{"number", kOrderParcel}}),
       query(std::string("SELECT status || ?1 FROM tracking_numbers WHERE number = '") + kOrderParcel + "'"), 3},
      {"create_sale (3 lines)",
       command("create_sale", Json::parse(R"({"customerName": "B", "items": [{"product_id": 1, "quantity": 1, "unit_price": 1},
           {"product_id": 2, "quantity": 1, "unit_price": 1}, {"product_id": 3, "quantity": 1, "unit_price": 1}]})")),
       write_sale, 3},
  };
  if (pipe) {
    cases.push_back({"get_app_version via pipe",
                     [&] { sink += pipe->ask(R"({"cmd": "get_app_version"})").size(); }, nullptr, 3});
  } else {
    std::printf("(%s not built: the pipe round trip is skipped)\n", binary.c_str());
  }

  std::printf("\n%-26s %10s %10s %10s %10s %8s  %s\n", "command", "wall ms", "cpu ms", "floor wall", "floor cpu",
              "ratio", "goal");
  bool all_met = true;
  for (const auto& c : cases) {
    const Timing t = median_ms(runs, c.command);
    // The pipe round trip's work happens in the child: its wall time is the figure.
    const double ms = c.floor ? t.cpu : t.wall;
    const Timing floor = c.floor ? median_ms(runs, c.floor) : Timing{0, 0};
    const double ratio = c.floor ? t.cpu / floor.cpu : 0;
    const bool met = (c.floor && ratio <= c.max_ratio) || (c.max_ratio > 2 && ms < 20);
    all_met = all_met && met;
    char goal[64];
    std::snprintf(goal, sizeof goal, c.max_ratio > 2 ? "<= %.0fx or < 20 ms: %s" : "<= %.0fx: %s", c.max_ratio,
                  met ? "met" : "MISSED");
    if (c.floor) {
      std::printf("%-26s %10.2f %10.2f %10.2f %10.2f %7.2fx  %s\n", c.label.c_str(), t.wall, t.cpu, floor.wall,
                  floor.cpu, ratio, goal);
    } else {
      std::printf("%-26s %10.2f %10s %10s %10s %8s  %s\n", c.label.c_str(), t.wall, "-", "-", "-", "-", goal);
    }
  }
  std::printf("\n%d runs each; %zu bytes answered\n", runs, sink);

  pipe.reset();
  host.close();
  if (!keep) fs::remove_all(dir);
  return all_met ? 0 : 1;
}
