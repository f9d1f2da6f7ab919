// A local HTTPS update service for the updater's tests: a certificate for
// 127.0.0.1 made at run time (trusted only by the tests' own UpdateConfig),
// an installer-signing key, and canned answers per path.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace vexa::testing {

// A self-signed certificate for the address 127.0.0.1, as PEM files.
struct TestCertificate {
  std::filesystem::path cert;
  std::filesystem::path key;
};
TestCertificate make_certificate(const std::filesystem::path& dir, const std::string& name);

// A fresh Ed25519 key pair standing in for the vendor's.
class SigningKey {
 public:
  SigningKey();
  ~SigningKey();
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  std::string public_key_base64() const;
  std::string public_key_hex() const;
  // The 64 raw bytes of the signature of `data`.
  std::string sign(std::string_view data) const;

 private:
  EVP_PKEY* key_;
};

std::string base64(std::string_view bytes);

struct Reply {
  int status = 200;
  std::string body;
  // Announce the body and a kilobyte more, send the body, then drop the
  // connection: an answer that breaks off while it is read.
  bool cut = false;
};

class UpdateServer {
 public:
  explicit UpdateServer(const TestCertificate& cert);
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  // What GET `path` answers from now on; an unknown path answers a 404 page.
  void set(const std::string& path, Reply reply);
  // "https://127.0.0.1:PORT"
  std::string origin() const;

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::map<std::string, Reply> replies_;
};

}  // namespace vexa::testing
