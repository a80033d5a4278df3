#pragma once

// Owning handles for the OpenSSL objects the local servers use; included by sources only.

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace localkelo::openssl {

template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

using Bio = std::unique_ptr<BIO, Deleter<&BIO_free_all>>;
using BigNumber = std::unique_ptr<BIGNUM, Deleter<&BN_free>>;
using Certificate = std::unique_ptr<X509, Deleter<&X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<&X509_EXTENSION_free>>;
using GeneralNames = std::unique_ptr<GENERAL_NAMES, Deleter<&GENERAL_NAMES_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<&EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<&EVP_PKEY_CTX_free>>;

// Throws with the step that failed and OpenSSL's reason, leaving this thread's error queue empty.
[[noreturn]] inline void fail(std::string_view step) {
  std::string message = "OpenSSL: " + std::string(step);
  if (const unsigned long code = ERR_get_error(); code != 0) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    message += ": ";
    message += reason;
  }
  ERR_clear_error();
  throw std::runtime_error(message);
}

// The RSA key of a DER SubjectPublicKeyInfo that holds nothing else; empty for anything else.
inline Key rsaSubjectPublicKeyInfo(const unsigned char* der, std::size_t size) {
  if (size == 0) return nullptr;
  const unsigned char* cursor = der;
  Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(size)));
  if (!key || cursor != der + size || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
    ERR_clear_error();
    return nullptr;
  }
  return key;
}

}  // namespace localkelo::openssl
