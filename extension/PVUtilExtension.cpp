/*
 * Seals and opens text with AES-128-CBC, passes on a photo removal and reads keychain items as
 * text. encrypt and decrypt share one key rule and one cipher, and agree on one layout: Base64
 * over the IV followed by the cipher text. The IV therefore travels with the text, and decrypt
 * takes it from there instead of from its caller.
 */
#include "extension/PVUtilExtension.h"

#include <algorithm>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/ProfilePhotoTransfer.h"
#include "app/Utils/UTF8Text.h"
#include "platform/crypto/Aes128.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/foundation/Base64.h"
#include "platform/passgate/KPassgate.h"
#include "platform/security/Keychain.h"
#include "platform/security/KeychainQuery.h"
#include "platform/security/SecStatus.h"

namespace keyvant {
namespace {

constexpr std::size_t kKeyCharacters = 16;

platform::Data bytesOf(std::string_view text) { return platform::Data(text.begin(), text.end()); }

// The AES key: the first 16 bytes of a key of exactly 16 characters.
std::optional<platform::Data> aesKey(const std::string& key) {
  // The count below is right only for well-formed UTF-8, so other keys are refused first.
  if (!UTF8Text::fromData(bytesOf(key))) return std::nullopt;
  // Counts the bytes that are not 10xxxxxx continuation bytes, one for each code point. Sixteen
  // "é" are 32 bytes but 16 characters: they pass, and the first eight become the key.
  const auto characters =
      std::count_if(key.begin(), key.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
  if (static_cast<std::size_t>(characters) != kKeyCharacters) return std::nullopt;
  // Sixteen characters take at least 16 bytes, so the cut is never short.
  return bytesOf(std::string_view(key).substr(0, platform::crypto::Aes128::kKeySize));
}

const platform::crypto::Aes128& cipher() {
  static const platform::crypto::Aes128 aes(platform::crypto::Aes128::Mode::CBC,
                                            platform::crypto::Aes128::Padding::PKCS7);
  return aes;
}

}  // namespace

std::optional<std::string> PVUtilExtension::encrypt(const std::string& text, const std::string& key,
                                                    const std::string&) {
  const auto aes = aesKey(key);
  if (!aes || !UTF8Text::fromData(bytesOf(text))) return std::nullopt;
  auto ivAndCipherText = platform::crypto::secureRandomBytes(platform::crypto::Aes128::kBlockSize);
  if (!ivAndCipherText) return std::nullopt;
  const auto cipherText = cipher().encrypt(bytesOf(text), *aes, *ivAndCipherText);
  if (!cipherText) return std::nullopt;
  // The IV goes in front, and the buffer grows only now because the cipher call above reads it as
  // the IV.
  ivAndCipherText->insert(ivAndCipherText->end(), cipherText->begin(), cipherText->end());
  return platform::Base64::encode(*ivAndCipherText);
}

std::optional<std::string> PVUtilExtension::decrypt(const std::string& text, const std::string& key,
                                                    const std::string&) {
  const auto sealed = platform::Base64::decode(text);
  // Comes before the key check, so such text is returned even with an unusable key.
  if (!sealed) return text;
  const auto aes = aesKey(key);
  constexpr auto kIVSize = platform::crypto::Aes128::kBlockSize;
  // The size check keeps both iterator ranges below inside the data; exactly 16 bytes pass and
  // leave an empty cipher text.
  if (!aes || sealed->size() < kIVSize) return std::nullopt;
  const platform::Data iv(sealed->begin(), sealed->begin() + kIVSize);
  const platform::Data cipherText(sealed->begin() + kIVSize, sealed->end());
  const auto plain = cipher().decrypt(cipherText, *aes, iv);
  return plain ? UTF8Text::fromData(*plain) : std::nullopt;
}

void PVUtilExtension::deleteImageofUser(ChangesUnderWay::Change& change, ErrorCompletion completionBlock) {
  ProfilePhotoTransfer::remove(change, platform::passgate::KPassgate::getOAuth2TokenForKUID,
                               std::move(completionBlock));
}

std::map<std::string, std::string> PVUtilExtension::getAllKeyChainItemsOfClass(
    platform::security::ItemClass itemClass) {
  platform::security::KeychainQuery query;
  query.itemClass = itemClass;
  query.matchLimit = platform::security::MatchLimit::all;
  query.returnAttributes = true;
  query.returnData = true;
  std::vector<platform::security::KeychainItem> items;
  if (platform::security::Keychain::shared()->copyMatching(query, &items) != platform::security::errSecSuccess) {
    return {};
  }
  std::map<std::string, std::string> texts;
  for (const auto& item : items) {
    if (!item.account || !item.valueData) continue;
    if (auto text = UTF8Text::fromData(*item.valueData)) {
      texts[*item.account] = std::move(*text);
    } else {
      // When items share an account, the last one with data decides: a readable text followed by
      // an unreadable one leaves no entry.
      texts.erase(*item.account);
    }
  }
  return texts;
}

}  // namespace keyvant
