/*
 * Performs one blocking HTTPS GET with libcurl and gathers the answer in an Exchange on the stack.
 * During curl_easy_perform, on_header records the status and whether the final head has ended,
 * while on_body appends the data. If the transfer fails, that flag picks the Send or Read stage,
 * and what arrived of the body stays in the response.
 */
#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/http.h"

namespace vexa::platform {

namespace {

struct Exchange {
  HttpResponse response;
  // The head of the final answer (not a redirect the client follows) is in.
  bool answering = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->response.body.append(data, size * count);
  // Any other count would make libcurl abort the transfer.
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* x = static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  // Each answer in a redirect chain begins with its own status line, so the last status stands and
  // the flag starts over.
  if (line.starts_with("HTTP/")) {
    const auto space = line.find(' ');
    x->response.status = space == std::string_view::npos ? 0 : std::atol(line.data() + space + 1);
    x->answering = false;
  } else if (line == "\r\n" || line == "\n") {
    // A 302 leaves the flag false, so a break before the next answer counts as Send; a 200 or 404
    // sets it.
    x->answering = x->response.status < 300 || x->response.status >= 400;
  }
  return size * count;
}

// libcurl's global state, set up once before the first handle (safe to race
// since 7.84).
void init_once() { static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT); (void)rc; }

}  // namespace

HttpResponse http_get(const HttpGet& request) {
  init_once();
  Exchange x;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), curl_easy_cleanup);
  if (!h) {
    x.response.error = HttpError{HttpStage::Send, "could not create the HTTP client"};
    return x.response;
  }
  char detail[CURL_ERROR_SIZE] = "";
  CURL* c = h.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
    // Clears libcurl's default certificate folder, which would otherwise be trusted beside the
    // given file.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // Worker threads must not get SIGALRM from the resolver's time limit.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeout_ms);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &x);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &x);

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    // libcurl may leave the detail buffer empty, in which case the general text for the code
    // serves.
    x.response.error = HttpError{x.answering ? HttpStage::Read : HttpStage::Send,
                                 detail[0] != '\0' ? detail : curl_easy_strerror(rc)};
  }
  return x.response;
}

}  // namespace vexa::platform
