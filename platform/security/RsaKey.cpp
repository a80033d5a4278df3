/*
 * Wraps OpenSSL's EVP interface for RSA keys: generation, PKCS#1 DER in and out, and encryption
 * and signing with PKCS#1 v1.5 padding. Keys enter by generation or by a strict decoder and are
 * then held with their class, which decides the form they are exported in and whether private
 * operations are allowed. Encryption, decryption and signing share one helper that asks for the
 * output size and then runs the operation; verification stands apart because it yields only a yes
 * or no. OpenSSL objects sit in owning pointers, so early returns release them.
 */
#include "platform/security/RsaKey.h"

#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rsa.h>

#include <utility>

namespace platform::security {
namespace {

constexpr int kMinimumBits = 512;
constexpr int kMaximumBits = 16384;
// Spelled out: OpenSSL before 3.2 has no name for it and ignores it.
constexpr const char* kImplicitRejectionParameter = "rsa_pkcs1_implicit_rejection";

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct EncoderFree {
  void operator()(OSSL_ENCODER_CTX* context) const { OSSL_ENCODER_CTX_free(context); }
};
struct DecoderFree {
  void operator()(OSSL_DECODER_CTX* context) const { OSSL_DECODER_CTX_free(context); }
};
using PkeyPointer = std::unique_ptr<EVP_PKEY, PkeyFree>;
using ContextPointer = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// A failed call leaves OpenSSL errors queued on the thread; nobody above us reads them.
struct ErrorQueueClearer {
  ErrorQueueClearer() = default;
  ErrorQueueClearer(const ErrorQueueClearer&) = delete;
  ErrorQueueClearer& operator=(const ErrorQueueClearer&) = delete;
  ~ErrorQueueClearer() { ERR_clear_error(); }
};

// EVP_PKEY_KEYPAIR covers the private and public parts together, as a PKCS#1 private key contains
// both.
int selectionFor(KeyClass keyClass) {
  return keyClass == KeyClass::privateKey ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY;
}

// OpenSSL wants a readable pointer even for no bytes.
const unsigned char* bytesOf(const Data& data) {
  static const unsigned char kNothing = 0;
  return data.empty() ? &kNothing : data.data();
}

std::optional<Data> encodeDer(const EVP_PKEY* key, KeyClass keyClass) {
  std::unique_ptr<OSSL_ENCODER_CTX, EncoderFree> context(
      OSSL_ENCODER_CTX_new_for_pkey(key, selectionFor(keyClass), "DER", "type-specific", nullptr));
  // OpenSSL returns a context even when no encoder fits the request, so the count has to be
  // checked as well.
  if (!context || OSSL_ENCODER_CTX_get_num_encoders(context.get()) == 0) return std::nullopt;
  // A null pointer asks OpenSSL to allocate the buffer. It then belongs to us, and is freed once
  // its bytes are copied.
  unsigned char* bytes = nullptr;
  std::size_t length = 0;
  if (OSSL_ENCODER_to_data(context.get(), &bytes, &length) != 1) return std::nullopt;
  Data der(bytes, bytes + length);
  OPENSSL_free(bytes);
  return der;
}

PkeyPointer decodeDer(const Data& der, KeyClass keyClass) {
  if (der.empty()) return nullptr;
  EVP_PKEY* decoded = nullptr;
  std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> context(OSSL_DECODER_CTX_new_for_pkey(
      &decoded, "DER", "type-specific", "RSA", selectionFor(keyClass), nullptr, nullptr));
  if (!context) return nullptr;
  // The decoder advances this cursor and lowers the remaining count; `der` itself stays whole for
  // the comparison below.
  const unsigned char* cursor = der.data();
  std::size_t remaining = der.size();
  const bool decodedOne = OSSL_DECODER_from_data(context.get(), &cursor, &remaining) == 1;
  // Ownership is taken before the result is looked at, so a key left behind by a failed decode is
  // freed too.
  PkeyPointer key(decoded);
  if (!decodedOne || !key || EVP_PKEY_is_a(key.get(), "RSA") != 1) return nullptr;
  // The decoder tolerates trailing bytes and other near misses; only the exact encoding counts.
  if (encodeDer(key.get(), keyClass) != der) return nullptr;
  return key;
}

void disableImplicitRejection(EVP_PKEY_CTX* context) {
  // With implicit rejection a bad ciphertext decrypts to random bytes instead of failing.
  unsigned int off = 0;
  const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_uint(kImplicitRejectionParameter, &off),
                                   OSSL_PARAM_construct_end()};
  EVP_PKEY_CTX_set_params(context, parameters);
}

using Initialise = int (*)(EVP_PKEY_CTX*);
using Transform = int (*)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t);

// With a null output the first call only reports the largest possible size, and the second writes
// the bytes and sets the real length. For a 2048-bit key, decrypting a 5-byte message first gives
// 256, then 5, and the final resize trims the rest. Padding and `configure` come after
// `initialise`, because these settings apply to an initialised operation.
std::optional<Data> transformPkcs1(EVP_PKEY* key, Initialise initialise, Transform transform,
                                   const Data& input, void (*configure)(EVP_PKEY_CTX*) = nullptr) {
  // Declared first and so destroyed last, after the context is freed; errors are cleared on each
  // way out.
  ErrorQueueClearer clearer;
  ContextPointer context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!context || initialise(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1) {
    return std::nullopt;
  }
  if (configure != nullptr) configure(context.get());
  std::size_t length = 0;
  if (transform(context.get(), nullptr, &length, bytesOf(input), input.size()) != 1) return std::nullopt;
  Data output(length);
  if (transform(context.get(), output.data(), &length, bytesOf(input), input.size()) != 1)
    return std::nullopt;
  output.resize(length);
  return output;
}

}  // namespace

// Keeps OpenSSL types out of the header. The class is stored beside the key because it limits what
// callers may do, whatever the key holds.
struct RsaKey::Impl {
  PkeyPointer key;
  KeyClass keyClass;
};

RsaKey::RsaKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete; unique_ptr could not delete it from the header.
RsaKey::~RsaKey() = default;

std::optional<RsaKeyPair> RsaKey::generatePair(int bits) {
  if (bits < kMinimumBits || bits > kMaximumBits) return std::nullopt;
  ErrorQueueClearer clearer;
  ContextPointer context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), bits) != 1) {
    return std::nullopt;
  }
  EVP_PKEY* generated = nullptr;
  const bool done = EVP_PKEY_generate(context.get(), &generated) == 1;
  PkeyPointer key(generated);
  if (!done || !key) return std::nullopt;
  // make_shared cannot reach the private constructor, hence the plain new.
  std::shared_ptr<RsaKey> privateKey(
      new RsaKey(std::make_unique<Impl>(Impl{std::move(key), KeyClass::privateKey})));
  auto publicKey = privateKey->publicKey();
  if (!publicKey) return std::nullopt;
  return RsaKeyPair{std::move(publicKey), std::move(privateKey)};
}

std::shared_ptr<RsaKey> RsaKey::fromExternalRepresentation(const Data& der, KeyClass keyClass) {
  ErrorQueueClearer clearer;
  auto key = decodeDer(der, keyClass);
  if (!key) return nullptr;
  return std::shared_ptr<RsaKey>(new RsaKey(std::make_unique<Impl>(Impl{std::move(key), keyClass})));
}

KeyClass RsaKey::keyClass() const { return impl_->keyClass; }

int RsaKey::sizeInBits() const { return EVP_PKEY_get_bits(impl_->key.get()); }

std::size_t RsaKey::blockSize() const {
  // Rounded up to whole bytes: 2048 bits give 256.
  return static_cast<std::size_t>(EVP_PKEY_get_size(impl_->key.get()));
}

std::optional<Data> RsaKey::externalRepresentation() const {
  ErrorQueueClearer clearer;
  return encodeDer(impl_->key.get(), impl_->keyClass);
}

// Encoding only the public half and decoding it again gives a separate key with no private numbers
// in it. This works for either class.
std::shared_ptr<RsaKey> RsaKey::publicKey() const {
  ErrorQueueClearer clearer;
  auto der = encodeDer(impl_->key.get(), KeyClass::publicKey);
  return der ? fromExternalRepresentation(*der, KeyClass::publicKey) : nullptr;
}

// The padding takes at least 11 bytes, so a 2048-bit key accepts at most 256 - 11 = 245 bytes;
// longer input comes back absent.
std::optional<Data> RsaKey::encrypt(const Data& plaintext) const {
  return transformPkcs1(impl_->key.get(), EVP_PKEY_encrypt_init, EVP_PKEY_encrypt, plaintext);
}

std::optional<Data> RsaKey::decrypt(const Data& ciphertext) const {
  // A ciphertext is exactly one block, leading zeros included, so other sizes are refused before
  // OpenSSL is called.
  if (impl_->keyClass != KeyClass::privateKey || ciphertext.size() != blockSize()) return std::nullopt;
  return transformPkcs1(impl_->key.get(), EVP_PKEY_decrypt_init, EVP_PKEY_decrypt, ciphertext,
                        disableImplicitRejection);
}

std::optional<Data> RsaKey::rawSign(const Data& dataToSign) const {
  if (impl_->keyClass != KeyClass::privateKey) return std::nullopt;
  // No digest is set on the context, so the input is padded as it stands, within the same size
  // limit as encrypt.
  return transformPkcs1(impl_->key.get(), EVP_PKEY_sign_init, EVP_PKEY_sign, dataToSign);
}

bool RsaKey::rawVerify(const Data& signedData, const Data& signature) const {
  if (signature.size() != blockSize()) return false;
  ErrorQueueClearer clearer;
  ContextPointer context(EVP_PKEY_CTX_new_from_pkey(nullptr, impl_->key.get(), nullptr));
  // Each result is compared with 1, since OpenSSL may return a negative number on error, which
  // would count as true. A wrong signature and a failed call both give false.
  return context && EVP_PKEY_verify_init(context.get()) == 1 &&
         EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
         EVP_PKEY_verify(context.get(), signature.data(), signature.size(), bytesOf(signedData),
                         signedData.size()) == 1;
}

}  // namespace platform::security
