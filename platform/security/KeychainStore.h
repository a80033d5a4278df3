#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/security/KeychainAttributes.h"
#include "platform/security/KeychainItem.h"
#include "platform/security/KeychainQuery.h"
#include "platform/security/SecStatus.h"

namespace platform::security {

// The keychain database under the device directory, shared by the app and its extension. Every
// call opens it afresh: the device directory in use is always the one written, and no lock
// outlives a call for the other process to wait on. Access groups are the caller's business;
// this layer only keeps to the groups it is given.
class KeychainStore {
 public:
  using Groups = std::vector<std::string>;

  // Every item is added or none is; errSecDuplicateItem when a primary key is already taken.
  static OSStatus insert(const std::vector<KeychainItem>& items);
  // The items in `groups` that match `filter`, oldest first.
  static OSStatus select(const KeychainAttributes& filter, const Groups& groups, MatchLimit limit,
                         std::vector<KeychainItem>& matches);
  // Sets the present attributes of `changes`, and its value data if present, on every match;
  // errSecParam when `changes` holds nothing to set.
  static OSStatus update(const KeychainAttributes& filter, const Groups& groups, const KeychainItem& changes);
  static OSStatus remove(const KeychainAttributes& filter, const Groups& groups);

  // What a read-modify-write makes of an item's value data (absent: no such item): the data to
  // store, or absent to leave everything as it is.
  using ValueChange = std::function<std::optional<Data>(const std::optional<Data>& current)>;
  // Hands `change` the value data of the oldest item in `groups` matching `filter` and stores its
  // answer there, or as a new `itemToAdd` when nothing matches. One write transaction spans the
  // read and the write, so no other writer of this or another process comes between; `change`
  // runs inside it and must not use the keychain.
  static OSStatus modifyValue(const KeychainAttributes& filter, const Groups& groups,
                              const KeychainItem& itemToAdd, const ValueChange& change);
};

}  // namespace platform::security
