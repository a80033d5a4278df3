/*
 * Keeps the list as one encoded document under a single keychain key. Reading and changing share
 * one decoder, and both ways of writing share one encoder, so a list that cannot be encoded is
 * never written. A change that depends on the stored entries belongs in modify, since a separate
 * read and write leave a gap for another writer.
 */
#include "app/Authenticator/AuthenticatorSecretsItem.h"

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/Console.h"

namespace keyvant {
namespace {

AuthenticatorSecretsItem::Contents decoded(const std::optional<platform::Data>& data) {
  using State = AuthenticatorSecretsItem::State;
  if (!data) return {};
  auto records =
      StoredRecordDecoder::decodeArrayDocument<PVAuthenticatorSecret>(platform::stringFromData(*data));
  if (!records) {
    platform::Console::log("The stored authenticator secrets could not be decoded");
    // The records are empty here as they are for a missing item: only the state tells the two
    // apart.
    return {State::Undecodable, {}};
  }
  return {State::Readable, std::move(*records)};
}

std::optional<platform::Data> encoded(const AuthenticatorSecretsItem::Records& records) {
  const auto text = StoredRecordEncoder::encodeArrayDocument(records);
  if (!text) {
    platform::Console::log("The authenticator secrets could not be encoded");
    return std::nullopt;
  }
  return platform::dataFromString(*text);
}

}  // namespace

AuthenticatorSecretsItem::Contents AuthenticatorSecretsItem::read() {
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  const auto data =
      KVKeyChainWrapper::dataForKey(kKey, configuration.bundleService(), configuration.extnGroup());
  // Absent data alone does not tell a missing item from one that cannot be read, so the keychain
  // is asked again before the list is reported as missing.
  if (!data && !KVKeyChainWrapper::isMissing(kKey, configuration.bundleService(), configuration.extnGroup()))
    return {State::OutOfReach, {}};
  return decoded(data);
}

bool AuthenticatorSecretsItem::write(const Records& records) {
  const auto data = encoded(records);
  if (!data) return false;
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  return KVKeyChainWrapper::setData(*data, kKey, configuration.bundleService(), configuration.extnGroup());
}

bool AuthenticatorSecretsItem::modify(const Change& change) {
  bool answered = false;
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  const bool stored = KVKeyChainWrapper::modifyData(
      kKey, configuration.bundleService(), configuration.extnGroup(),
      [&](const std::optional<platform::Data>& data) -> std::optional<platform::Data> {
        const auto records = change(decoded(data));
        // A change that declines and a list that fails to encode both give an absent text, and
        // `answered` then makes modify return false.
        auto text = records ? encoded(*records) : std::nullopt;
        answered = text.has_value();
        return text;
      });
  return stored && answered;
}

}  // namespace keyvant
