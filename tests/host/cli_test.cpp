// The built binary's headless entry points, end to end.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace vexa::testing {
namespace {

struct Exit {
  int status;
  std::string out;
};

// Runs the vexa binary with a shell command line; stdin comes from `input`.
Exit run_vexa(const std::filesystem::path& data, const std::string& args, const std::string& input = "") {
  TempDir tmp;
  const auto in = tmp.path() / "in";
  const auto out = tmp.path() / "out";
  // The temporary stream closes at the end of this statement, so the input is in the file before
  // the shell opens it.
  std::ofstream(in) << input;
  // The arguments go to the shell as they are, so callers quote their own JSON. Standard error is
  // joined to the same file, which is why error texts can be compared through out.
  const std::string cmd = std::string(VEXA_BINARY) + " --data-dir '" + data.string() + "' " + args + " < '" +
                          in.string() + "' > '" + out.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::stringstream ss;
  ss << std::ifstream(out).rdbuf();
  // -1 stands for a run that did not exit normally, and cannot be mistaken for an exit code, which
  // is 0 to 255.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
}

TEST(CliTest, CallPrintsResultOrErrorText) {
  TempDir data;
  EXPECT_EQ(run_vexa(data.path(), "call get_app_version").out, "\"0.7.3\"\n");
  const Exit missing = run_vexa(data.path(), "call no_such_command '{}'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "\"Command no_such_command not found\"\n");
  EXPECT_EQ(run_vexa(data.path(), "call get_app_version").status, 0);
}

TEST(CliTest, PipeAnswersEachLineInOrder) {
  TempDir data;
  const Exit r = run_vexa(data.path(), "pipe",
                         "{\"cmd\":\"get_app_version\"}\n"
                         "not json\n"
                         "{\"cmd\":\"nope\",\"args\":{}}\n"
                         "[1,2]\n"
                         "{\"cmd\":\"get_app_version\",\"args\":null}\n");
  // A bad line is answered in its place and does not end the run: five lines in, five answers out
  // and exit code 0.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"ok\":\"0.7.3\"}\n"
            "{\"error\":\"invalid request: expected one JSON object {\\\"cmd\\\": NAME, \\\"args\\\": {...}}\"}\n"
            "{\"error\":\"Command nope not found\"}\n"
            "{\"error\":\"invalid request: expected one JSON object {\\\"cmd\\\": NAME, \\\"args\\\": {...}}\"}\n"
            "{\"ok\":\"0.7.3\"}\n");
}

TEST(CliTest, CleanExitLeavesNoLog) {
  TempDir data;
  // A write goes through the log; a normal exit must fold it back and empty it.
  run_vexa(data.path(), "pipe", "{\"cmd\":\"get_app_version\"}\n");
  {
    // The block closes this connection before the binary runs again, so that run is the last to
    // hold the file and its exit decides what stays in the log.
    auto c = Conn::open((data.path() / "vexa.db").string());
    ASSERT_TRUE(c.ok());
    ASSERT_TRUE(c->exec_script("CREATE TABLE t (x); INSERT INTO t VALUES (1);").ok());
  }
  EXPECT_EQ(run_vexa(data.path(), "call get_app_version").status, 0);
  const auto wal = data.path() / "vexa.db-wal";
  EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
}

TEST(CliTest, FatalStartupPrintsStepAndCause) {
  TempDir data;
  // 4096 bytes of x fill the file with something that lacks the SQLite header, so the start fails
  // on the content, not on a missing file.
  std::ofstream(data.path() / "vexa.db") << std::string(4096, 'x');
  const Exit r = run_vexa(data.path(), "call get_app_version");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "failed to initialize database: file is not a database\n");
}

TEST(CliTest, DataDirOptionWinsOverEnvironment) {
  TempDir a, b;
  const std::string cmd = "VEXA_DATA_DIR='" + b.path().string() + "' " + VEXA_BINARY + " --data-dir '" +
                          a.path().string() + "' call get_app_version > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Checking both folders shows that the losing one was left without a database, not only that the
  // winning one was used.
  EXPECT_TRUE(std::filesystem::exists(a.path() / "vexa.db"));
  EXPECT_FALSE(std::filesystem::exists(b.path() / "vexa.db"));
}

}  // namespace
}  // namespace vexa::testing
