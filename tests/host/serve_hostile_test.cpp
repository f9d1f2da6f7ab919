// `vexa serve` against hostile requests: each is refused, no command runs and
// no file outside the embedded bundle is read, while the real page's call
// still works afterwards.
#include <httplib.h>

#include <fstream>
#include <regex>

#include "child.h"
#include "fixture.h"

namespace vexa::testing {
namespace {

// Searched for in every answer of the path test, so it must be a text that no ordinary page or
// error contains.
constexpr const char* kSecret = "the contents of a file beside the server";

// Every test gets its own server process in a temporary folder, with the port and token that
// process printed.
class ServeHostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A file the server could reach with a path that leaves the bundle.
    std::ofstream(cwd_.path() / "secret.txt") << kSecret;
    // The folder has to exist before the next write: an ofstream creates no folders and fails
    // silently, and the test would then look for a secret that was never there.
    std::filesystem::create_directories(cwd_.path() / "data");
    std::ofstream(cwd_.path() / "data" / "secret.txt") << kSecret;
    // Assigned before the first ASSERT, because TearDown runs even when SetUp fails and needs a
    // child to stop.
    server_ = std::make_unique<Child>(
        std::vector<std::string>{VEXA_BINARY, "--data-dir", (cwd_.path() / "data").string(), "serve"}, cwd_.path());
    const auto line = server_->read_line(std::chrono::steady_clock::now() + std::chrono::seconds(30));
    ASSERT_TRUE(line.has_value());
    std::smatch m;
    // The printed line is the only source of the port and the token. The whole line must match,
    // and a mismatch stops here before the groups are read.
    ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))"))) << *line;
    port_ = std::stoi(m[1]);
    token_ = m[2];
    own_host_ = "127.0.0.1:" + std::to_string(port_);
  }

  void TearDown() override {
    // A server that crashed on one of the requests fails here too, since it must still be running
    // to end with status 0 on SIGTERM.
    server_->kill(SIGTERM);
    EXPECT_EQ(server_->wait(), 0);
  }

  // Each request takes a new client, so a connection closed after one refusal cannot disturb the
  // next case.
  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_url_encode(false);  // every path goes out exactly as written
    c.set_read_timeout(30, 0);
    return c;
  }

  // These two headers are enough for a call to be accepted; no Origin is sent.
  httplib::Headers good_headers() const { return {{"Host", own_host_}, {"X-Vexa-Token", token_}}; }

  // Command errors also arrive with status 200, so callers must look at the body. Text that is not
  // JSON gives a discarded value instead of an exception, and a lost connection gives a plain
  // string; neither passes as an object.
  Json call(const std::string& body) {
    auto r = client().Post("/api/call", good_headers(), body, "application/json");
    if (!r) return "no answer";
    EXPECT_EQ(r->status, 200) << r->body;
    return Json::parse(r->body, nullptr, false);
  }

  TempDir cwd_;
  std::unique_ptr<Child> server_;
  int port_ = 0;
  std::string token_;
  std::string own_host_;
};

// A command that would leave a trace.
const std::string kWrite = R"({"cmd":"create_supplier","args":{"name":"入侵者"}})";

TEST_F(ServeHostileTest, RefusedCallsRunNothing) {
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    httplib::Headers headers;
    std::string content_type;
    std::string body;
    int status;
  };
  const std::string evil = "http://evil.example";
  const std::string call_path = "/api/call";
  // The token prefix has 31 of the 32 characters, to catch a comparison that stops at the shorter
  // text. The last case carries valid headers and a name of 9 × 2^20 = 9437184 bytes, so it gets
  // past the checks that answer 403 and is refused for its size with 413.
  const std::vector<Case> cases = {
      {"no token", "POST", call_path, {{"Host", own_host_}}, "application/json", kWrite, 403},
      {"empty token", "POST", call_path, {{"Host", own_host_}, {"X-Vexa-Token", ""}}, "application/json", kWrite, 403},
      {"wrong token", "POST", call_path, {{"Host", own_host_}, {"X-Vexa-Token", std::string(32, '0')}},
       "application/json", kWrite, 403},
      {"token prefix", "POST", call_path, {{"Host", own_host_}, {"X-Vexa-Token", token_.substr(0, 31)}},
       "application/json", kWrite, 403},
      {"token in the query only", "POST", call_path + "?token=" + token_, {{"Host", own_host_}}, "application/json",
       kWrite, 403},
      {"rebound host name", "POST", call_path, {{"Host", "evil.example:" + std::to_string(port_)}, {"X-Vexa-Token", token_}},
       "application/json", kWrite, 403},
      {"host without port", "POST", call_path, {{"Host", "127.0.0.1"}, {"X-Vexa-Token", token_}}, "application/json",
       kWrite, 403},
      {"cross-origin simple request", "POST", call_path,
       {{"Host", own_host_}, {"Origin", evil}, {"X-Vexa-Token", token_}}, "text/plain", kWrite, 403},
      {"opaque origin", "POST", call_path, {{"Host", own_host_}, {"Origin", "null"}, {"X-Vexa-Token", token_}},
       "text/plain", kWrite, 403},
      {"origin on another port", "POST", call_path,
       {{"Host", own_host_}, {"Origin", "http://127.0.0.1:1"}, {"X-Vexa-Token", token_}}, "application/json", kWrite,
       403},
      {"preflight", "OPTIONS", call_path,
       {{"Host", own_host_},
        {"Origin", evil},
        {"Access-Control-Request-Method", "POST"},
        {"Access-Control-Request-Headers", "content-type,x-vexa-token"}},
       "", "", 403},
      {"oversized body", "POST", call_path, good_headers(), "application/json",
       R"({"cmd":"create_supplier","args":{"name":")" + std::string(9 << 20, 'x') + R"("}})", 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cl = client();
    httplib::Result r = std::string(c.method) == "OPTIONS" ? cl.Options(c.path, c.headers)
                                                           : cl.Post(c.path, c.headers, c.body, c.content_type);
    // A refusal has to be a real answer; a dropped connection does not count as one.
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status) << r->body;
    // Without these headers a browser withholds the answer from a page of another origin and gives
    // up after the preflight.
    for (const auto& [name, value] : r->headers) {
      EXPECT_FALSE(name.starts_with("Access-Control-")) << name << ": " << value;
    }
  }

  // Bodies that are not one request object answer an error and run nothing.
  for (const std::string& body : std::vector<std::string>{"", "{", "not json", "[" + kWrite + "]", R"({"cmd":["create_supplier"]})",
                                 R"({"cmd":"create_supplier","args":{"name":"入侵者"})", "\xff\xfe"}) {
    SCOPED_TRACE(body);
    // These bodies go out with valid headers, so they reach the parser. One is a valid call
    // wrapped in an array, another lacks only its last brace.
    const Json answer = call(body);
    EXPECT_TRUE(answer.is_object() && answer.contains("error")) << answer.dump();
  }

  // The empty list proves that no create_supplier above took effect, and that a proper call still
  // works.
  EXPECT_EQ(call(R"({"cmd":"get_suppliers","args":{}})"), J(R"({"ok": []})"));
}

TEST_F(ServeHostileTest, PathsOutsideTheBundleReadNothing) {
  // The same escape is spelled in several ways: encoded dots, encoded slash or backslash, double
  // encoding, overlong UTF-8 and a NUL byte.
  for (const std::string path : {
           "/secret.txt", "/data/secret.txt", "/vexa.db", "/../secret.txt", "/../../../../etc/passwd",
           "/%2e%2e/secret.txt", "/%2E%2E/secret.txt", "/%2e%2e%2fsecret.txt", "/..%2fsecret.txt", "/..%5csecret.txt",
           "/assets/..%2f..%2fsecret.txt", "/%252e%252e/secret.txt", "/.%2e/secret.txt", "/./secret.txt",
           "//secret.txt", "/index.html/../secret.txt", "/..\\secret.txt", "/%c0%ae%c0%ae/secret.txt",
           "/assets/%2e%2e/%2e%2e/data/vexa.db", "/%00/secret.txt", "/secret.txt%00.html",
       }) {
    SCOPED_TRACE(path);
    auto r = client().Get(path.c_str(), {{"Host", own_host_}});
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_TRUE(r->status == 404 || r->status == 400) << r->status;
    EXPECT_EQ(r->body.find(kSecret), std::string::npos);
    // SQLite database files begin with this text, so it reveals a leaked database as "root:"
    // reveals a passwd file.
    EXPECT_EQ(r->body.find("SQLite format"), std::string::npos);
    EXPECT_EQ(r->body.find("root:"), std::string::npos);
  }
  // The bundle itself is served.
  auto index = client().Get("/", {{"Host", own_host_}});
  // Without this check, a server that answered 404 to everything would pass the loop above.
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
}

}  // namespace
}  // namespace vexa::testing
