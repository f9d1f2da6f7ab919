#include "update_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>

namespace vexa::testing {

namespace {

// The deleter is a type that converts to the free function, so the pointer carries no extra state.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// x is passed as both issuer and subject because the certificate signs itself. X509_add_ext stores
// a copy, so ext is still freed here.
void add_extension(X509* x, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  require(ext && X509_add_ext(x, ext.get(), -1) == 1, "extension");
}

}  // namespace

TestCertificate make_certificate(const std::filesystem::path& dir, const std::string& name) {
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  Owned<X509, X509_free> x(X509_new());
  require(key && x, "allocation");
  // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(x.get(), 2);
  ASN1_INTEGER_set_int64(X509_get_serialNumber(x.get()), std::random_device{}() & 0x7fffffff);
  // Offsets in seconds from now: valid since an hour ago, until a day ahead.
  X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), 86400);
  X509_set_pubkey(x.get(), key.get());
  X509_NAME* subject = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(x.get(), subject);
  add_extension(x.get(), NID_basic_constraints, "critical,CA:TRUE");
  // Clients check an IP address against this extension, not against the common name.
  add_extension(x.get(), NID_subject_alt_name, "IP:127.0.0.1");
  // Signing comes last because the signature covers all the fields set above. It returns the
  // signature's length, hence > 0.
  require(X509_sign(x.get(), key.get(), EVP_sha256()) > 0, "signing");

  TestCertificate out{dir / (name + ".crt"), dir / (name + ".key")};
  Owned<BIO, BIO_free_all> cert_file(BIO_new_file(out.cert.c_str(), "w"));
  Owned<BIO, BIO_free_all> key_file(BIO_new_file(out.key.c_str(), "w"));
  require(cert_file && key_file && PEM_write_bio_X509(cert_file.get(), x.get()) == 1 &&
              PEM_write_bio_PrivateKey(key_file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing");
  return out;
}

SigningKey::SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
  require(key_ != nullptr, "signing key");
}

SigningKey::~SigningKey() { EVP_PKEY_free(key_); }

namespace {

// An Ed25519 public key is exactly 32 bytes.
std::string raw_public_key(EVP_PKEY* key) {
  std::string raw(32, '\0');
  std::size_t len = raw.size();
  require(EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &len) == 1, "public key");
  return raw;
}

}  // namespace

std::string SigningKey::public_key_base64() const { return base64(raw_public_key(key_)); }

std::string SigningKey::public_key_hex() const {
  std::string hex;
  for (unsigned char c : raw_public_key(key_)) {
    hex += "0123456789abcdef"[c >> 4];
    hex += "0123456789abcdef"[c & 15];
  }
  return hex;
}

// Ed25519 hashes internally, so no digest is named and the data is signed in a single call.
std::string SigningKey::sign(std::string_view data) const {
  Owned<EVP_MD_CTX, EVP_MD_CTX_free> ctx(EVP_MD_CTX_new());
  std::string sig(64, '\0');
  std::size_t len = sig.size();
  require(ctx && EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_) == 1 &&
              EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1,
          "signing");
  return sig;
}

std::string base64(std::string_view bytes) {
  // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock appends:
  // 32 bytes need 4 * 11 + 1 = 45, and the resize to the returned 44 drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

UpdateServer::UpdateServer(const TestCertificate& cert) : server_(cert.cert.c_str(), cert.key.c_str()) {
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply{404, "<html><body><h1>404 Not Found</h1></body></html>", false};
    {
      // The reply is copied under the lock, so a later set cannot change it while it is being
      // sent.
      std::lock_guard<std::mutex> lock(mu_);
      if (auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
    }
    res.status = reply.status;
    if (!reply.cut) {
      res.set_content(reply.body, "application/octet-stream");
      return;
    }
    // For a 4-byte body the announced length is 1028; returning false after the 4 bytes aborts the
    // transfer. The body is captured by value because the provider runs after this handler has
    // returned.
    res.set_content_provider(reply.body.size() + 1024, "application/octet-stream",
                             [body = reply.body](std::size_t, std::size_t, httplib::DataSink& sink) {
                               sink.write(body.data(), body.size());
                               return false;
                             });
  });
  // Binding before the thread starts means the port is known once the constructor returns. The
  // wait below ensures that requests, and stop in the destructor, meet a running server.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server: cannot bind to 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

UpdateServer::~UpdateServer() {
  // stop makes listen_after_bind return, so the join can finish before the map and mutex used by
  // the handler are destroyed.
  server_.stop();
  thread_.join();
}

void UpdateServer::set(const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> lock(mu_);
  replies_[path] = std::move(reply);
}

std::string UpdateServer::origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

}  // namespace vexa::testing
