#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace platform::security {

enum class ItemClass { genericPassword, internetPassword, certificate, key, identity };

// When the item may be read. Kept with the item; this stand-in has no locked state to enforce it.
enum class Accessibility {
  whenUnlocked,
  afterFirstUnlock,
  whenUnlockedThisDeviceOnly,
  afterFirstUnlockThisDeviceOnly,
  whenPasscodeSetThisDeviceOnly,
};

enum class KeyType { rsa };

enum class KeyClass { publicKey, privateKey };

// The attributes of one item. In a query every present attribute must match; absent ones match
// anything.
struct KeychainAttributes {
  std::optional<ItemClass> itemClass;
  std::optional<std::string> service;
  std::optional<std::string> account;
  std::optional<Data> generic;
  std::optional<std::string> accessGroup;
  std::optional<Accessibility> accessible;
  std::optional<std::string> label;
  std::optional<Data> applicationTag;
  std::optional<KeyType> keyType;
  std::optional<KeyClass> keyClass;

  bool operator==(const KeychainAttributes&) const = default;
};

}  // namespace platform::security
