// The update check and the installer hand-off against a local HTTPS service
// with its own certificate and signing key; version order; signatures.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "commands/updater/semver.h"
#include "commands/updater/signature.h"
#include "commands/updater/updater.h"
#include "child.h"
#include "fixture.h"
#include "update_server.h"

namespace vexa::testing {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Accepts connections (the kernel completes them) and never says a word.
class SilentServer {
 public:
  // `sin_port` stays 0, so the kernel picks a free port and tests running side by side cannot
  // collide; `getsockname` then reads back which one it was. `listen` without any `accept` is
  // enough for a client's TCP connect to succeed.
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { close(fd_); }
  // The scheme is https although no TLS is spoken here: a client connects, sends its handshake and
  // waits for a reply that does not come.
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

class UpdateTest : public ::testing::Test {
 protected:
  // Each step needs the one before: the certificate is written into `dir_`, the server starts with
  // that certificate, and `config_` takes the server's origin, the certificate path and the public
  // key.
  UpdateTest()
      : cert_(make_certificate(dir_.path(), "update-service")),
        server_(cert_),
        config_{server_.origin(), cert_.cert.string(), key_.public_key_base64()} {}

  // The last field tells the server to break the body off early; `false` sends it whole.
  void publish(int status, const std::string& body) { server_.set("/api/version", {status, body, false}); }

  // Publishes `bytes` as an installer at `path`, with the signature `sig`.
  void serve_installer(const std::string& path, const std::string& bytes, const std::string& sig) {
    server_.set(path, {200, bytes, false});
    server_.set(path + ".sig", {200, sig, false});
  }

  // Both fields are needed to tell the outcomes apart: a successful hand-off gives exit code 0 and
  // an empty `error`, a failed one gives 1 and the message.
  struct Handoff {
    int exit_code;
    std::string error;  // what the call answered, when it returned at all
  };

  // Runs download_and_install_update through the test build's `call`, pointed
  // at this service, with TMPDIR set to `tmp`: success ends the process.
  Handoff hand_off(const std::string& url, const fs::path& tmp) {
    // `env` sets the variables for the child alone, so this test process keeps its own TMPDIR. The
    // NAME=value words must stay ahead of the binary, because `env` takes the first word of
    // another form as the program to run.
    const Finished r = run_to_end({"/usr/bin/env", "TMPDIR=" + tmp.string(),
                                   "VEXA_TEST_UPDATE_BASE_URL=" + config_.base_url,
                                   "VEXA_TEST_UPDATE_CA_FILE=" + config_.ca_file,
                                   "VEXA_TEST_UPDATE_PUBLIC_KEY=" + config_.public_key, VEXA_SELFTEST_BINARY,
                                   "--data-dir", (dir_.path() / "data").string(), "call",
                                   "download_and_install_update", Json{{"url", url}}.dump()});
    // With exceptions off, output that is not JSON gives a discarded value instead of a throw. It
    // is not a string, so the raw output is returned and shows up in the failure message; empty
    // output comes back as "".
    const Json answer = Json::parse(r.out, nullptr, false);
    return {r.code, answer.is_string() ? answer.get<std::string>() : r.out};
  }

  // A fresh folder to serve as the temporary folder of one hand-off.
  fs::path tmp_folder(const std::string& name) {
    const auto p = dir_.path() / name;
    // An existing folder is accepted silently, so names must differ within a test, or files from
    // one hand-off would be seen by the next.
    fs::create_directory(p);
    return p;
  }

  // A test installer: records its arguments, one a line, in `marker`.
  static std::string installer_script(const fs::path& marker) {
    // The arguments go to a `.part` file that is then renamed, so the marker never exists half
    // written and a test may read it as soon as it appears. The path stands in single quotes in
    // the script and so must not contain one.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker.string() + ".part'\nmv '" + marker.string() + ".part' '" +
           marker.string() + "'\n";
  }

  // Members are built in this order whatever the initialiser list says, and destroyed in reverse.
  // Keep `dir_` first and `config_` last: the server then stops before the folder holding its
  // certificate is removed.
  TempDir dir_;
  TestCertificate cert_;
  SigningKey key_;
  UpdateServer server_;
  UpdateConfig config_;
};

TEST_F(UpdateTest, CheckOffersOnlyAValidNewerRecord) {
  struct Case {
    const char* label;
    int status;
    std::string body;
    bool offered;
  };
  // Starts with a comma and has no closing brace, so each case writes only its version and can add
  // text after the object.
  const std::string rest = R"(, "url": "https://update.vexa.app/vexa_0.7.4.exe", "notes": "修复若干问题")";
  // The cases are judged against a running version of 0.7.3. "0.8" would be newer but is refused
  // for having two parts, while "0.7.3+1" is offered because build metadata counts in this
  // ordering. The status 500 case shows that the body alone decides, not the HTTP status.
  const Case cases[] = {
      {"same version", 200, R"({"version": "0.7.3")" + rest + "}", false},
      {"newer patch", 200, R"({"version": "0.7.4")" + rest + "}", true},
      {"two parts", 200, R"({"version": "0.8")" + rest + "}", false},
      {"pre-release of a newer version", 200, R"({"version": "0.7.4-beta.1")" + rest + "}", true},
      {"pre-release of this version", 200, R"({"version": "0.7.3-rc.1")" + rest + "}", false},
      {"build metadata breaks the tie", 200, R"({"version": "0.7.3+1")" + rest + "}", true},
      {"older", 200, R"({"version": "0.7.2")" + rest + "}", false},
      {"leading v", 200, R"({"version": "v0.7.4")" + rest + "}", false},
      {"leading zero", 200, R"({"version": "0.07.4")" + rest + "}", false},
      {"status 500 with a valid body", 500, R"({"version": "0.7.4")" + rest + "}", true},
      {"white space around", 200, " \r\n\t{\"version\": \"1.0.0\"" + rest + "}\n ", true},
      {"other keys ignored", 200, R"({"extra": [1, {"a": 2}], "version": "0.7.4")" + rest + "}", true},
      {"notes missing", 200, R"({"version": "0.7.4", "url": "https://update.vexa.app/x.exe"})", false},
      {"notes null", 200, R"({"version": "0.7.4", "url": "https://update.vexa.app/x.exe", "notes": null})", false},
      {"version a number", 200, R"({"version": 1)" + rest + "}", false},
      {"repeated key", 200, R"({"version": "0.7.4", "version": "0.7.5")" + rest + "}", false},
      {"trailing text", 200, R"({"version": "0.7.4")" + rest + "} x", false},
      {"two objects", 200, R"({"version": "0.7.4")" + rest + R"(} {"version": "0.7.4")" + rest + "}", false},
      {"an array", 200, R"([{"version": "0.7.4")" + rest + "}]", false},
      {"empty body", 200, "", false},
  };
  for (const auto& c : cases) {
    publish(c.status, c.body);
    const Json got = check_for_update(config_);
    if (!c.offered) {
      // Refusals of every kind look the same to the caller: a null, with no reason given.
      EXPECT_TRUE(got.is_null()) << c.label << ": " << got.dump();
      continue;
    }
    // The three keys in order, values exactly as published.
    const Json sent = Json::parse(c.body);
    // The expected object is rebuilt from three keys, so the `extra` key of one case must be gone
    // from the answer.
    EXPECT_EQ(got.dump(), Json({{"version", sent["version"]}, {"url", sent["url"]}, {"notes", sent["notes"]}}).dump())
        << c.label;
  }
}

TEST_F(UpdateTest, CheckTrustsOnlyTheConfiguredCertificate) {
  publish(200, R"({"version": "0.7.4", "url": "u", "notes": "n"})");
  // A control: the record is acceptable with the right certificate, so the nulls below can only
  // come from the changed `ca_file`.
  ASSERT_FALSE(check_for_update(config_).is_null());

  UpdateConfig stranger = config_;
  // The server keeps presenting its first certificate; only the one the client trusts changes.
  stranger.ca_file = make_certificate(dir_.path(), "someone-else").cert.string();
  EXPECT_TRUE(check_for_update(stranger).is_null());
  UpdateConfig system_store = config_;
  system_store.ca_file.clear();
  EXPECT_TRUE(check_for_update(system_store).is_null());
}

TEST_F(UpdateTest, CheckGivesUpAfterFiveSeconds) {
  SilentServer silent;
  UpdateConfig config = config_;
  config.base_url = silent.origin();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(check_for_update(config).is_null());
  const auto took = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the null came from waiting, not from a connection refused at once.
  // It sits 100 ms under five seconds to allow for timer slack, and the upper bound leaves room
  // for a busy machine.
  EXPECT_GE(took, std::chrono::milliseconds(4900));
  EXPECT_LT(took, std::chrono::seconds(15));
}

TEST_F(UpdateTest, SignedInstallerStartsWithSilentFlagAndHostExitsZero) {
  const auto marker = dir_.path() / "installer-ran";
  const std::string script = installer_script(marker);
  serve_installer("/vexa_0.7.4.run", script, key_.sign(script));
  const auto tmp = tmp_folder("tmp");

  const Handoff h = hand_off(server_.origin() + "/vexa_0.7.4.run", tmp);
  // Exit code 0 with no output means the process ended inside the call instead of returning an
  // answer.
  EXPECT_EQ(h.exit_code, 0) << h.error;
  EXPECT_EQ(h.error, "");

  // The installer runs on its own after the host has gone.
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The wait above lasts at most 200 × 50 ms = 10 s. If the marker never appears, `read_file`
  // yields an empty string and this check fails. The single line also proves that `/S` was the
  // only argument.
  EXPECT_EQ(read_file(marker), "/S\n");
  const auto installer = tmp / "vexa_update.run";
  // The download is saved as `vexa_update.run`, not under the `vexa_0.7.4.run` of its address, and
  // it stays there after the start.
  EXPECT_EQ(read_file(installer), script);
  EXPECT_NE(fs::status(installer).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 1) << "a temporary file is left";
}

TEST_F(UpdateTest, HandOffFailuresAnswerTheirTextAndStartNothing) {
  const auto marker = dir_.path() / "installer-ran";
  const std::string script = installer_script(marker);
  // A valid signature, so in the case that uses it the folder in the way is the only cause of
  // failure.
  serve_installer("/signed.run", script, base64(key_.sign(script)) + "\n");
  // The signature covers the script without the added line. The served text is still a working
  // script, so running it by mistake would create the marker.
  serve_installer("/tampered.run", script + "# more\n", key_.sign(script));
  // Properly signed, so the hand-off passes verification and fails only when the system refuses to
  // execute the file.
  serve_installer("/not-a-program.run", "MZ not a program\n", key_.sign("MZ not a program\n"));
  server_.set("/cut.run", {200, "#!/bin/sh\n", true});
  // The installer arrives whole; only its signature breaks off.
  server_.set("/sig-cut.run", {200, script, false});
  server_.set("/sig-cut.run.sig", {200, "abc", true});
  const std::string o = server_.origin();

  struct Case {
    const char* label;
    std::string url;
    std::string error;  // exact, or the start of it when it ends in "…"
    bool occupied = false;  // a folder stands where the installer is written
  };
  const Case cases[] = {
      {"nothing listens", "https://127.0.0.1:1/x.run", "下载失败：…"},
      {"not an address", "not a url", "下载失败：…"},
      {"plain http", "http://127.0.0.1:1/x.run", "下载失败：…"},
      {"body breaks off", o + "/cut.run", "读取数据失败：…"},
      {"cannot write", o + "/signed.run", "写入文件失败：Is a directory (os error 21)", true},
      {"error page instead of the installer", o + "/missing.run", "安装程序校验失败：签名格式无效"},
      {"signature of other bytes", o + "/tampered.run", "安装程序校验失败：签名与安装程序不符"},
      {"signature breaks off", o + "/sig-cut.run", "安装程序校验失败：无法下载签名（…"},
      {"signed, but no program", o + "/not-a-program.run", "启动安装程序失败：Exec format error (os error 8)"},
  };
  // Numbers the folders in case order, and the check of `tmp5` after the loop relies on it: the
  // error page case is the sixth, counted from 0. Inserting or moving a case before it means
  // changing that name.
  int n = 0;
  for (const auto& c : cases) {
    const auto tmp = tmp_folder("tmp" + std::to_string(n++));
    if (c.occupied) fs::create_directory(tmp / "vexa_update.run");
    const Handoff h = hand_off(c.url, tmp);
    EXPECT_EQ(h.exit_code, 1) << c.label << " did not answer an error";
    // "…" takes three bytes in UTF-8, hence the 3. "下载失败：…" is 18 bytes long, and the 15 before
    // the ellipsis are kept as the prefix.
    const std::string want = c.error.ends_with("…") ? c.error.substr(0, c.error.size() - 3) : c.error;
    if (c.error.ends_with("…")) {
      // The answer must be longer than the prefix, so a message without its detail fails.
      EXPECT_TRUE(h.error.starts_with(want) && h.error.size() > want.size()) << c.label << ": " << h.error;
    } else {
      EXPECT_EQ(h.error, want) << c.label;
    }
  }
  // The error page stays behind as the downloaded file, never run.
  EXPECT_EQ(read_file(dir_.path() / "tmp5" / "vexa_update.run"), "<html><body><h1>404 Not Found</h1></body></html>");
  // A started installer runs apart from the host, so looking for the marker at once could miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UpdateTest, SignatureFormsAndKeyForms) {
  const std::string data = "installer bytes";
  const std::string sig = key_.sign(data);
  std::string flipped = sig;
  // Flipping one bit keeps the length, so the signature passes the form check and fails in the
  // verification itself.
  flipped[10] = static_cast<char>(flipped[10] ^ 1);
  struct Case {
    const char* label;
    std::string data, sig, key;
    std::string error;  // empty: valid
  };
  const std::string b64 = key_.public_key_base64();
  // A wrong length, raw or after base64 decoding, is a format error; a signature of the right
  // length that does not match gets the other message. The 31-byte key is valid base64, so its
  // length is what gets it refused.
  const Case cases[] = {
      {"raw signature", data, sig, b64, ""},
      {"base64 signature with white space", data, " " + base64(sig) + "\r\n", b64, ""},
      {"hex key", data, sig, key_.public_key_hex(), ""},
      {"changed data", data + ".", sig, b64, "签名与安装程序不符"},
      {"changed signature", data, flipped, b64, "签名与安装程序不符"},
      {"63 bytes", data, sig.substr(0, 63), b64, "签名格式无效"},
      {"base64 of 63 bytes", data, base64(sig.substr(0, 63)), b64, "签名格式无效"},
      {"empty", data, "", b64, "签名格式无效"},
      {"key of 31 bytes", data, sig, base64(std::string(31, 'k')), "内置公钥无效"},
  };
  for (const auto& c : cases) {
    const auto r = verify_signature(c.data, c.sig, c.key);
    EXPECT_EQ(r.ok() ? "" : r.error_text(), c.error) << c.label;
  }
}

TEST_F(UpdateTest, ReleaseSettingsAreUsable) {
  const UpdateConfig release = release_update_config();
  EXPECT_TRUE(release.base_url.starts_with("https://")) << release.base_url;
  EXPECT_FALSE(release.base_url.ends_with("/"));
  EXPECT_EQ(release.ca_file, "");
  // The key decodes: a wrong signature is refused as such, not as a bad key.
  const auto r = verify_signature("x", std::string(64, '\0'), release.public_key);
  // 64 bytes is an accepted signature length, so verification goes past the form check and has to
  // use the key.
  EXPECT_EQ(r.ok() ? "" : r.error_text(), "签名与安装程序不符");

  // Both update commands run on the worker pool, away from the UI thread.
  Registry reg;
  register_all_commands(reg);
  for (const char* name : {"check_for_update", "download_and_install_update"}) {
    // Must be an ASSERT: the next line dereferences the result.
    ASSERT_NE(reg.find(name), nullptr) << name;
    EXPECT_EQ(reg.find(name)->kind, Kind::Task) << name;
  }
}

TEST(SemVer, PrecedenceFollowsSemanticVersioning) {
  // Each lower than the next.
  const char* ordered[] = {"0.9.9",        "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                           "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0",            "1.0.0+1",
                           "1.0.0+2",      "1.0.0+10",      "1.0.0+build",   "1.0.0+build.1",    "1.0.1",
                           "1.2.0",        "2.0.0",         "10.0.0"};
  // Compares neighbours only. Numeric parts compare as numbers, so beta.2 comes before beta.11,
  // and numbers rank below words, so alpha.1 comes before alpha.beta. Build metadata is ranked the
  // same way, +2 before +10 before +build, although the SemVer standard ignores it for precedence.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    const auto a = parse_semver(ordered[i]);
    const auto b = parse_semver(ordered[i + 1]);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(a && b) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_TRUE(compare_versions(*a, *b) < 0) << ordered[i] << " < " << ordered[i + 1];
    // The swapped call catches a comparison that gives the same sign both ways.
    EXPECT_TRUE(compare_versions(*b, *a) > 0) << ordered[i + 1] << " > " << ordered[i];
  }
  EXPECT_TRUE(compare_versions(*parse_semver("1.0.0-rc.1+x"), *parse_semver("1.0.0-rc.1+x")) == 0);
}

TEST(SemVer, RefusesAnythingButTheStrictForm) {
  // The 20-digit major number exceeds the largest 64-bit value, 18446744073709551615, and must be
  // refused instead of wrapping round.
  for (const char* bad : {"1.0", "1", "1.0.0.0", "v1.0.0", "01.0.0", "1.00.0", "1.0.00", "1.0.0-", "1.0.0+", "1.0.0-01",
                          "1.0.0-a..b", "1.0.0-a_b", "1.0.0+a+b", " 1.0.0", "1.0.0 ", "1.0.x", "-1.0.0", "1..0",
                          "99999999999999999999.0.0", ""}) {
    EXPECT_FALSE(parse_semver(bad)) << '"' << bad << '"';
  }
  // Leading zeros are allowed in build metadata, so "+001" passes while the pre-release "-01"
  // above does not. A lone 0 is fine, and hyphens may appear inside a pre-release identifier.
  for (const char* good : {"0.0.0", "1.0.0-0", "1.0.0-x-y.1", "1.0.0+001", "1.0.0-alpha+build.007"}) {
    EXPECT_TRUE(parse_semver(good)) << good;
  }
}

}  // namespace
}  // namespace vexa::testing
