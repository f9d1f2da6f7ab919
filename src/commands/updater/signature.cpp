/*
 * Checks a detached Ed25519 signature with OpenSSL. The key text and the signature body are first
 * decoded to raw bytes, and a wrong length ends the check there with its own message. Only then
 * are the OpenSSL objects made and the verification run once over the whole data. The outcome is
 * true or an error, never a plain false.
 */
#include "commands/updater/signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>

namespace vexa {

namespace {

using Bytes = std::string;

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

std::string_view trim_ascii_space(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

std::optional<Bytes> from_base64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  // Four characters decode to three bytes, padding included, so 44 characters need room for 33.
  Bytes out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The decoder counts the padding as zero bytes.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // The base64 of a 32-byte key ends in one pad: 33 decoded bytes less 1 leave 32.
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::optional<Bytes> from_hex(std::string_view text) {
  long len = 0;
  // The OpenSSL call reads up to a terminating zero, which a string_view does not promise.
  const std::string z(text);
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> buf(OPENSSL_hexstr2buf(z.c_str(), &len),
                                                                [](unsigned char* p) { OPENSSL_free(p); });
  if (!buf) return std::nullopt;
  return Bytes(reinterpret_cast<const char*>(buf.get()), static_cast<std::size_t>(len));
}

std::optional<Bytes> decode_key(std::string_view text) {
  text = trim_ascii_space(text);
  // The length alone picks the encoding: 64 characters are read as hex, while 32 bytes in base64
  // take 44.
  auto raw = text.size() == 2 * kKeySize ? from_hex(text) : from_base64(text);
  if (!raw || raw->size() != kKeySize) return std::nullopt;
  return raw;
}

std::optional<Bytes> decode_signature(std::string_view body) {
  // The raw form is tested before trimming, because its first or last byte may happen to equal a
  // white-space character. Base64 of 64 bytes takes 88 characters, so the length tells the two
  // forms apart.
  if (body.size() == kSignatureSize) return Bytes(body);
  auto raw = from_base64(trim_ascii_space(body));
  if (!raw || raw->size() != kSignatureSize) return std::nullopt;
  return raw;
}

}  // namespace

Outcome<bool> verify_signature(std::string_view data, std::string_view signature, std::string_view public_key) {
  const auto key_bytes = decode_key(public_key);
  if (!key_bytes) return Outcome<bool>::error("内置公钥无效");
  const auto sig = decode_signature(signature);
  if (!sig) return Outcome<bool>::error("签名格式无效");

  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key_bytes->data()),
                                  key_bytes->size()),
      EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!key || !ctx) return Outcome<bool>::error("内置公钥无效");
  // Ed25519 signs the message itself, so the one-shot form without a digest.
  const bool valid = EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                     EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()), sig->size(),
                                      reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  // A failed set-up and a mismatch both end here, as only a return of exactly 1 counts as success.
  if (!valid) return Outcome<bool>::error("签名与安装程序不符");
  return true;
}

}  // namespace vexa
