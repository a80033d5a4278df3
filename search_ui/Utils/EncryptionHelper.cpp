/*
 * Turns text into Base64 of its ciphertext and back, with one cipher object, key and IV shared by
 * both directions. A failing cipher call is logged and reported to the host's error listener, if
 * there is one, before the input is returned.
 */
#include "search_ui/Utils/EncryptionHelper.h"

#include <source_location>

#include "platform/crypto/Aes128.h"
#include "platform/foundation/Base64.h"
#include "search_client/Utils/UTF8.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

// Fixed for every user and installation: values stored on older installs must stay readable.
constexpr std::string_view kStoredValueKey = "QuillFrostPine42";
// Like the key, the IV is 16 bytes and part of the stored format: changing either leaves existing
// values unreadable.
constexpr std::string_view kStoredValueIV = "Walnut7Harbor9Sk";

platform::Data bytesOf(std::string_view text) { return platform::Data(text.begin(), text.end()); }

const platform::crypto::Aes128& storedValueCipher() {
  static const platform::crypto::Aes128 cipher(platform::crypto::Aes128::Mode::CBC,
                                               platform::crypto::Aes128::Padding::PKCS7);
  return cipher;
}

// The location is passed in so that the log names the calling method rather than this helper.
void logCipherFailure(std::string_view message, const std::source_location& location) {
  SearchKitLogger::debugLog(message, location);
}

}  // namespace

std::string EncryptionHelper::encrypt(const std::string& text) {
  // Padding fills the last block, so a 5-byte text becomes 16 bytes and then 24 Base64 characters.
  const auto ciphertext = storedValueCipher().encrypt(bytesOf(text), bytesOf(kStoredValueKey), bytesOf(kStoredValueIV));
  if (!ciphertext) {
    logCipherFailure("Error while encrypting text", std::source_location::current());
    if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->encryptionFailed();
    return text;
  }
  return platform::Base64::encode(*ciphertext);
}

std::string EncryptionHelper::decrypt(const std::string& text) {
  const auto ciphertext = platform::Base64::decode(text);
  // A plain text can also be valid Base64: "chat" decodes to 3 bytes, passes here, fails in the
  // cipher as less than a block, and comes back unchanged but reported.
  if (!ciphertext) return text;
  const auto plaintext = storedValueCipher().decrypt(*ciphertext, bytesOf(kStoredValueKey), bytesOf(kStoredValueIV));
  if (!plaintext) {
    logCipherFailure("Error while decryption text", std::source_location::current());
    if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->decryptionFailed();
    return text;
  }
  std::string decoded(plaintext->begin(), plaintext->end());
  // Bytes that unpad correctly by chance may still not be text; the input is then returned without
  // log or report.
  return searchclient::UTF8::isValid(decoded) ? decoded : text;
}

}  // namespace searchkit
