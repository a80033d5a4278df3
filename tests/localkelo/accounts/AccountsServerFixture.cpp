/*
 * Runs requests against a local accounts server that starts with one signed-in account and its
 * registered phone. The constructor seeds the service directly, while tests reach it over HTTP:
 * sendSigned() makes a signature with sign(), one send() overload builds the request from its
 * parts, and the other sends it and waits for the reply. Key pairs are shared by the whole
 * process, but nonces are counted per fixture object on top of its clock.
 */
#include "tests/localkelo/accounts/AccountsServerFixture.h"

#include <openssl/x509.h>

#include <atomic>
#include <mutex>

#include "platform/crypto/Digest.h"
#include "platform/foundation/Base64.h"
#include "platform/net/URLSession.h"

namespace localkelo::testing {
namespace {

platform::security::RsaKeyPair generate() {
  auto pair = platform::security::RsaKey::generatePair(2024);
  if (!pair) throw std::runtime_error("no test key");
  return *pair;
}

}  // namespace

AccountsServerFixture::AccountsServerFixture() {
  seedAccount(kKuid, kAccessToken);
  service().tokens().addRefreshToken({kKuid, kRefreshToken, kClientId, kClientSecret});
  // Registered with the public half of deviceKey(), so that what sendSigned() signs with the
  // private half matches this device.
  service().registerDevice({kKuid, kDeviceToken, kPushToken, subjectPublicKeyInfo(*deviceKey().publicKey)});
}

// The pair is made on the first call and reused until the process ends, so tests must not depend
// on a new key.
const platform::security::RsaKeyPair& AccountsServerFixture::deviceKey() {
  static const auto pair = generate();
  return pair;
}

// A separate static with a generation of its own, so this pair differs from deviceKey() and can
// stand for a second device.
const platform::security::RsaKeyPair& AccountsServerFixture::otherKey() {
  static const auto pair = generate();
  return pair;
}

// Converts the bare PKCS#1 key to a DER SubjectPublicKeyInfo, which also names the algorithm, and
// returns it in Base64.
std::string AccountsServerFixture::subjectPublicKeyInfo(const platform::security::RsaKey& publicKey) {
  const auto pkcs1 = publicKey.externalRepresentation().value();
  // d2i_PublicKey moves the pointer it is given past the bytes it reads, so it gets a copy.
  const unsigned char* cursor = pkcs1.data();
  EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(pkcs1.size()));
  // Starting from null makes i2d_PUBKEY allocate the buffer. The bytes are copied into spki before
  // OPENSSL_free releases it.
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key, &der);
  const platform::Data spki(der, der + length);
  OPENSSL_free(der);
  EVP_PKEY_free(key);
  return platform::Base64::encode(spki);
}

void AccountsServerFixture::seedAccount(const std::string& kuid, const std::string& accessToken) {
  AccountSeed account;
  account.kuid = kuid;
  account.email = kuid + "@kelo.test";
  account.profile = {"Asha", "Rao", "asha", 1, "IN", "en", "Asia/Kolkata"};
  service().accounts().add(account);
  // The token lasts one hour, 3,600,000 ms, from the fixture clock's present reading, and has no
  // scopes.
  service().tokens().addAccessToken({kuid, accessToken, clock->nowMilliseconds() + 3'600'000, {}});
}

AccountsServerFixture::Signature AccountsServerFixture::sign(const std::string& deviceToken,
                                                             const std::string& pushToken,
                                                             const platform::security::RsaKey& privateKey,
                                                             const std::string& nonce) {
  // The signed text is the push token, a colon and the nonce, for example "push-1001:5000". The
  // device token travels in the query but is not part of the digest.
  const auto digest =
      platform::crypto::Digest::sha1(platform::dataFromString(pushToken + ":" + nonce)).value();
  return {"device_token=" + deviceToken + "&nonce=" + nonce,
          "Kelo-device " + platform::Base64::encode(privateKey.rawSign(digest).value())};
}

AccountsServerFixture::Signature AccountsServerFixture::sign(const std::string& deviceToken,
                                                             const std::string& pushToken,
                                                             const platform::security::RsaKey& privateKey) {
  return sign(deviceToken, pushToken, privateKey, freshNonce());
}

std::string AccountsServerFixture::freshNonce() {
  // With the clock standing at 5000, three calls give 5000, 5001 and 5002. The sum keeps growing
  // as long as the clock does not go back.
  return std::to_string(clock->nowMilliseconds() + noncesIssued_++);
}

Reply AccountsServerFixture::send(const platform::net::URLRequest& request) {
  // Guards reply, which the completion handler writes while the wait below polls it.
  std::mutex mutex;
  std::optional<Reply> reply;
  platform::net::URLSession::shared()
      ->dataTask(
          request,
          [&](std::optional<platform::Data> data, std::optional<platform::net::HTTPURLResponse> response,
              std::optional<platform::Error> error) {
            Reply answer;
            if (response) {
              answer.status = response->statusCode();
              answer.contentType = response->valueForHTTPHeaderField("Content-Type");
            }
            if (data) answer.body = platform::stringFromData(*data);
            // Parsing with exceptions off yields a discarded value for a body that is not JSON, an
            // empty one included. It becomes null so that tests can compare it normally.
            answer.json = nlohmann::json::parse(answer.body, nullptr, false);
            if (answer.json.is_discarded()) answer.json = nullptr;
            EXPECT_FALSE(error) << error->description();
            std::lock_guard lock(mutex);
            // Setting reply ends the wait, so it comes after the answer is complete.
            reply = std::move(answer);
          })
      ->resume();
  pumpUntil([&] {
    std::lock_guard lock(mutex);
    return reply.has_value();
  });
  std::lock_guard lock(mutex);
  // Without an answer the caller gets status 0, which no HTTP reply carries.
  return reply.value_or(Reply{});
}

Reply AccountsServerFixture::send(const std::string& method, const std::string& pathAndQuery,
                                  const std::map<std::string, std::string>& headers,
                                  std::optional<std::string> body) {
  platform::net::URLRequest request(urlFor(kelo.accounts(), pathAndQuery));
  request.setHTTPMethod(method);
  for (const auto& [name, value] : headers) request.setValue(value, name);
  if (body) request.setHTTPBody(platform::dataFromString(*body));
  return send(request);
}

Reply AccountsServerFixture::sendSigned(const std::string& method, const std::string& path,
                                        std::optional<std::string> body, const std::string& accessToken) {
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  // The signature supplies the whole query, so path must not contain a "?" of its own.
  return send(method, path + "?" + signature.query,
              {{"K-Authorization", signature.header}, {"Authorization", "Kelo-oauthtoken " + accessToken}},
              std::move(body));
}

}  // namespace localkelo::testing
