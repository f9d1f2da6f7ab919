// HTTPS GET through the HTTP client library: certificate verification always
// on, the body answered whatever the status code. One implementation file;
// the build picks it.
#pragma once

#include <optional>
#include <string>

namespace vexa::platform {

struct HttpGet {
  std::string url;          // https only; redirects to https addresses are followed
  long timeout_ms = 0;      // for the whole exchange; 0: no limit
  std::string ca_file;      // PEM certificates trusted instead of the system's; empty: the system's
};

// Where an exchange broke off: before an answer arrived (the request could not
// be sent: bad address, no connection, name resolution, TLS, time limit), or
// while its body was being read.
enum class HttpStage { Send, Read };

struct HttpError {
  HttpStage stage;
  std::string text;  // the client's own description
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::optional<HttpError> error;  // set when the exchange failed; the body is then partial
};

HttpResponse http_get(const HttpGet& request);

}  // namespace vexa::platform
