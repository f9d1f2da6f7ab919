// The HTTP bridge. Requests pass three gates before anything runs: the Host
// header must name this server and an Origin, when sent, must be this server
// (so another site's page, even through DNS rebinding, is refused); a command
// call must carry the per-run token. No CORS header is ever sent. GET serves
// only files of the embedded bundle; POST /api/call takes the same request
// object as `pipe` and answers {"ok": ...} or {"error": ...}.
#include "app/serve.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/arrival_order.h"
#include "app/request.h"
#include "app/ui_bundle.h"
#include "bridge/ascii_json.h"
#include "platform/signals.h"

namespace vexa {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Far above any real call (a sale of thousands of lines, a pasted list of
// tracking numbers); a larger body is refused with 413 before it is parsed.
constexpr std::size_t kMaxRequestBody = 4 << 20;

std::string random_token() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return {};
  std::string hex;
  for (unsigned char b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

bool same_text(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// cpp-httplib compresses "text/*", "application/javascript" and
// "application/json" for every client that accepts it, Brotli at its slowest
// setting: seconds per request for the main script. Over loopback that only
// costs, so the large answers use spellings of their types that it leaves alone.
std::string uncompressed_type(std::string_view mime) {
  if (mime.starts_with("text/javascript")) return "application/javascript; charset=utf-8";
  return std::string(mime);
}
constexpr const char* kJsonType = "application/json; charset=utf-8";
// Bytes of an answer escaped and sent at a time.
constexpr std::size_t kAnswerPiece = 1 << 20;

void refuse(httplib::Response& res, int status, const std::string& why) {
  res.status = status;
  res.set_content(why, "text/plain; charset=utf-8");
}

}  // namespace

int run_serve(const Registry& reg, Host& host, int port, std::ostream& out) {
  const std::string token = random_token();
  if (token.empty()) {
    std::cerr << "vexa serve: no random token available" << std::endl;
    return 1;
  }
  httplib::Server server;
  server.set_payload_max_length(kMaxRequestBody);
  std::atomic<bool> asked_to_stop{false};
  platform::on_stop_request([&] {
    asked_to_stop = true;
    server.stop();
  });

  const int bound = port == 0 ? server.bind_to_any_port(kLoopback) : (server.bind_to_port(kLoopback, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "vexa serve: cannot listen on " << kLoopback << ':' << port << std::endl;
    return 1;
  }
  const std::string p = std::to_string(bound);
  const std::array<std::string, 2> own_hosts{std::string(kLoopback) + ':' + p, "localhost:" + p};
  const std::array<std::string, 2> own_origins{"http://" + own_hosts[0], "http://" + own_hosts[1]};
  auto is_own = [](const auto& list, const std::string& v) { return v == list[0] || v == list[1]; };

  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (!is_own(own_hosts, req.get_header_value("Host")) ||
        (req.has_header("Origin") && !is_own(own_origins, req.get_header_value("Origin")))) {
      refuse(res, 403, "forbidden: foreign Host or Origin");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  ArrivalOrder order;
  server.Post("/api/call", [&](const httplib::Request& req, httplib::Response& res) {
    if (!same_text(req.get_header_value(kTokenHeader), token)) {
      refuse(res, 403, "forbidden: missing or wrong token");
      return;
    }
    const auto call = parse_request(req.body);
    Result r = Result::error("");
    if (!call.ok()) {
      r = call.as_error();
    } else if (const Command* cmd = reg.find(call->cmd); cmd && cmd->kind == Kind::Task) {
      // The update commands may wait on the network; like the window's worker
      // pool, they do not hold up the commands behind them.
      r = reg.dispatch(host, call->cmd, call->args);
    } else {
      ArrivalOrder::Turn turn(order);
      r = reg.dispatch(host, call->cmd, call->args);
    }
    res.set_header("Cache-Control", "no-store");
    // In ASCII, which the browser decodes in a third of the time UTF-8 full of
    // Chinese text takes; escaped a piece at a time while the answer is sent,
    // rather than as a second copy of a long list made before.
    auto answer = std::make_shared<const std::string>(answer_text(std::move(r)));
    res.set_chunked_content_provider(kJsonType, [answer](std::size_t, httplib::DataSink& sink) {
      const bool sent = write_ascii_json(*answer, kAnswerPiece, [&](std::string_view piece) {
        return sink.write(piece.data(), piece.size());
      });
      if (sent) sink.done();
      return sent;
    });
  });

  server.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    const UiFile* file = find_ui_file(req.path);
    if (file == nullptr) {
      refuse(res, 404, "not found");
      return;
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size(), uncompressed_type(file->mime));
  });

  out << "http://" << kLoopback << ':' << bound << "/?token=" << token << std::endl;
  const bool ok = server.listen_after_bind() || asked_to_stop;
  host.close();
  return ok ? 0 : 1;
}

}  // namespace vexa
