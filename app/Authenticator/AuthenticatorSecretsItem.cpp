#include "app/Authenticator/AuthenticatorSecretsItem.h"

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/Console.h"

namespace keyvant {

AuthenticatorSecretsItem::Contents AuthenticatorSecretsItem::read() {
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  const auto data = KVKeyChainWrapper::dataForKey(kKey, configuration.bundleService(), configuration.extnGroup());
  if (!data) return {};
  auto records = StoredRecordDecoder::decodeArrayDocument<PVAuthenticatorSecret>(platform::stringFromData(*data));
  if (!records) {
    platform::Console::log("The stored authenticator secrets could not be decoded");
    return {State::Undecodable, {}};
  }
  return {State::Readable, std::move(*records)};
}

bool AuthenticatorSecretsItem::write(const Records& records) {
  const auto text = StoredRecordEncoder::encodeArrayDocument(records);
  if (!text) {
    platform::Console::log("The authenticator secrets could not be encoded");
    return false;
  }
  const PVConfiguration configuration = UtilityState::currentConfiguration();
  return KVKeyChainWrapper::setData(platform::dataFromString(*text), kKey, configuration.bundleService(),
                                    configuration.extnGroup());
}

}  // namespace keyvant
