// Feeds arbitrary bytes to the real dispatcher on a real database. An input
// whose first byte is even is the standard input of `pipe`; an odd first byte
// makes the rest one `call`: the command name up to the first newline, the
// arguments' JSON text after it.
//
// Besides the sanitizers, every input must keep these promises: `pipe` answers
// exactly one JSON object per input line, no call ends in an internal error
// (an exception that reached the dispatcher's last guard), and no transaction
// is left open. Every few thousand inputs and at exit the database must pass
// SQLite's integrity and foreign-key checks; it is then begun anew, so that
// the tables stay small enough for every command to stay fast.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli.h"
#include "app/registry.h"
#include "app/setup.h"
#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;
using namespace vexa;

constexpr int kInputsPerDatabase = 4000;

[[noreturn]] void fail(const std::string& why, std::string_view input = {}) {
  std::fprintf(stderr, "fuzz_dispatch: %s\n", why.c_str());
  if (!input.empty()) std::fprintf(stderr, "input: %.*s\n", static_cast<int>(input.size()), input.data());
  std::abort();
}

// backup_database writes wherever its path points. Here it may write only
// inside the fuzzing folder: a relative path that stays there, without NUL.
HostFn confined_backup(HostFn backup, fs::path folder) {
  return [backup = std::move(backup), folder = std::move(folder)](Host& host, const Args& a) -> Result {
    const std::string& text = a.str(0);
    const fs::path dest = fs::path(text).lexically_normal();
    if (text.find('\0') != std::string::npos || dest.empty() || dest.is_absolute() || *dest.begin() == "..") {
      return Result::error("fuzz: backup path outside the fuzzing folder");
    }
    return backup(host, Args({Args::Value((folder / dest).string())}));
  };
}

// Every command except the two update commands, which reach the network and
// end the process.
void register_fuzzed_commands(Registry& reg, const fs::path& backups) {
  Registry all;
  register_all_commands(all);
  for (const std::string& name : all.names()) {
    const Command& c = *all.find(name);
    switch (c.kind) {
      case Kind::Task: break;
      case Kind::Host:
        reg.host(name, c.args, name == "backup_database" ? confined_backup(c.host_fn, backups) : c.host_fn);
        break;
      case Kind::Read: reg.read(name, c.args, c.db_fn); break;
      case Kind::Write: reg.write(name, c.args, c.db_fn); break;
    }
  }
}

class Harness {
 public:
  Harness() {
    // In memory where possible: the fuzzer writes far more often than a shop.
    std::string tmpl = fs::is_directory("/dev/shm") ? "/dev/shm/vexa-fuzz-XXXXXX" : "/tmp/vexa-fuzz-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    if (made == nullptr) fail("cannot make a temporary folder");
    root_ = made;
    fs::create_directories(root_ / "backups");
    register_fuzzed_commands(reg_, root_ / "backups");
    host_.data_dir = [dir = root_ / "data"]() -> Outcome<fs::path> { return dir; };
    host_.local_now = platform::local_now;
    open_fresh();
  }

  ~Harness() {
    check_database();
    host_.close();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void run(std::string_view input) {
    if (input.empty()) return;
    const std::string_view rest = input.substr(1);
    if ((static_cast<unsigned char>(input[0]) & 1) == 0) run_pipe_input(rest);
    else run_call_input(rest);
    if (!no_open_transaction()) fail("a transaction was left open", input);
    if (++inputs_ % kInputsPerDatabase == 0) {
      check_database();
      open_fresh();
    }
  }

 private:
  void run_pipe_input(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::ostringstream out;
    run_pipe(reg_, host_, in, out);
    // As std::getline counts them: a last line without a newline counts too.
    const std::size_t requests =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (!text.empty() && text.back() != '\n');
    std::size_t answers = 0;
    std::istringstream answer_lines(out.str());
    for (std::string line; std::getline(answer_lines, line); ++answers) check_answer(Json::parse(line, nullptr, false), text);
    if (answers != requests) fail("pipe answered " + std::to_string(answers) + " lines to " + std::to_string(requests), text);
  }

  void run_call_input(std::string_view text) {
    const std::size_t nl = text.find('\n');
    const std::string name(text.substr(0, nl));
    const std::string args = nl == std::string_view::npos ? "{}" : std::string(text.substr(nl + 1));
    std::ostringstream out;
    const int rc = run_call(reg_, host_, name, args, out);
    const Json answer = Json::parse(out.str(), nullptr, false);
    if (answer.is_discarded()) fail("call printed no JSON: " + out.str(), text);
    check_answer(rc == 0 ? Json{{"ok", answer}} : Json{{"error", answer}}, text);
  }

  static void check_answer(const Json& answer, std::string_view input) {
    if (!answer.is_object() || answer.size() != 1 || !(answer.contains("ok") || answer.contains("error"))) {
      fail("malformed answer: " + answer.dump(), input);
    }
    if (const auto e = answer.find("error"); e != answer.end()) {
      if (!e->is_string()) fail("error answer is not a text: " + answer.dump(), input);
      if (e->get<std::string>().starts_with("internal error")) fail("the dispatcher caught: " + answer.dump(), input);
    }
  }

  bool no_open_transaction() {
    return host_.db->with([](Conn& c) { return sqlite3_get_autocommit(c.raw()) != 0; });
  }

  void check_database() {
    const std::string problems = host_.db->with([](Conn& c) {
      std::string out;
      for (const char* q : {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}) {
        auto s = c.prepare(q);
        if (!s.ok()) return std::string(q) + ": " + s.error_text();
        for (auto row = s->step(); row.ok() && *row; row = s->step()) {
          const std::string first = s->is_null(0) ? "NULL" : s->text(0);
          if (first != "ok") out += std::string(q) + ": " + first + "\n";
        }
      }
      return out;
    });
    if (!problems.empty()) fail("the database is damaged:\n" + problems);
  }

  // A new database with a few rows that the seeds' ids name.
  void open_fresh() {
    host_.close();
    std::error_code ec;
    fs::remove_all(root_ / "data", ec);
    auto db = run_setup(host_.data_dir);
    if (!db.ok()) fail("setup failed: " + db.error_text());
    host_.db = std::move(*db);
    static constexpr const char* kStart =
        R"({"cmd":"create_supplier","args":{"name":"甲"}})" "\n"
        R"({"cmd":"create_supplier","args":{"name":"乙"}})" "\n"
        R"({"cmd":"create_product","args":{"name":"螺丝"}})" "\n"
        R"({"cmd":"create_product","args":{"name":"螺母"}})" "\n"
        R"({"cmd":"create_batch","args":{"supplierId":1}})" "\n"
        R"({"cmd":"create_batch","args":{"supplierId":2}})" "\n"
        R"({"cmd":"add_tracking_numbers","args":{"batchId":1,"numbers":["SF1","SF2"]}})" "\n"
        R"({"cmd":"upsert_expected_item","args":{"batchId":1,"productId":1,"expectedQty":3}})" "\n"
        R"({"cmd":"add_manual_stock","args":{"productId":1,"quantity":2}})" "\n"
        R"({"cmd":"create_sale","args":{"items":[{"product_id":1,"quantity":1,"unit_price":2}]}})" "\n"
        R"({"cmd":"create_sale","args":{"items":[{"product_id":2,"quantity":1,"unit_price":2}]}})" "\n";
    std::istringstream in(kStart);
    std::ostringstream out;
    run_pipe(reg_, host_, in, out);
    if (out.str().find("\"error\"") != std::string::npos) fail("the starting rows failed: " + out.str());
  }

  fs::path root_;
  Registry reg_;
  Host host_;
  long inputs_ = 0;
};

Harness& harness() {
  // Destroyed at exit, which runs the last database check.
  static Harness h;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  harness().run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
