#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "platform/foundation/Error.h"
#include "platform/security/KeychainAttributes.h"

namespace keyvant {

// The utility's operations that only the extension's build has.
class PVUtilExtension {
 public:
  using ErrorCompletion = std::function<void(std::optional<platform::Error> error)>;

  // Base64 of a fresh random IV and the AES-128-CBC cipher text (PKCS#7) of `text` under the first
  // 16 bytes of `key`. None when `key` is not 16 characters or the cipher cannot run. `iv` is not
  // used.
  static std::optional<std::string> encrypt(const std::string& text, const std::string& key,
                                            const std::string& iv);
  // The reverse of encrypt. A text that is not Base64 comes back unchanged; a key that is not 16
  // characters, input shorter than an IV, a failing cipher or plain bytes that are not UTF-8 give
  // none.
  static std::optional<std::string> decrypt(const std::string& text, const std::string& key,
                                            const std::string& iv);
  // Deletes the profile photo of the account the change changes; completes once, with no error only
  // when the server took it.
  static void deleteImageofUser(ChangesUnderWay::Change& change, ErrorCompletion completionBlock);
  // Each item's account to its data as UTF-8 text; an account whose data is not UTF-8 is left
  // out. Empty when the search fails.
  static std::map<std::string, std::string> getAllKeyChainItemsOfClass(platform::security::ItemClass itemClass);
};

}  // namespace keyvant
