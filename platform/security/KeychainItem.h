#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/security/KeychainAttributes.h"

namespace platform::security {

class RsaKey;

// An item to add, the changes of an update, or one result of a search.
struct KeychainItem : KeychainAttributes {
  std::optional<Data> valueData;
  // Keys only: the key itself. Stored as its external representation.
  std::shared_ptr<RsaKey> valueRef;
};

}  // namespace platform::security
