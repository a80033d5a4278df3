#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/security/KeyPairParameters.h"
#include "platform/security/KeychainItem.h"
#include "platform/security/KeychainQuery.h"
#include "platform/security/RsaKey.h"
#include "platform/security/SecStatus.h"

namespace platform::security {

// The keychain as one process sees it: the items of the access groups it is entitled to. It holds
// nothing but those groups, so one object serves any number of threads.
class Keychain {
 public:
  // `accessGroups` in order: an item added without a group goes to the first.
  explicit Keychain(std::vector<std::string> accessGroups);

  // This process's keychain as set at start-up; entitled to no group until configured.
  // One per process: an extension loaded into the app keeps its own (extension/ProcessObjects.map).
  static std::shared_ptr<Keychain> shared();
  static void configure(std::vector<std::string> accessGroups);
  static void reset();

  // Where generateKeyPair gets its pairs: RsaKey::generatePair unless replaced, for this process.
  // Tests hand out pairs made in advance, as making one takes a tenth of a second.
  using KeyPairSource = std::function<std::optional<RsaKeyPair>(int bits)>;
  // An empty source puts RsaKey::generatePair back.
  static void setKeyPairSource(KeyPairSource source);

  // Whether a write of this process fails, as on a full or locked store: the status to answer
  // instead of writing the item an add or update touches (its attributes, or the update's query),
  // or success to let it through. Tests fail one write and not the next; empty lets every write
  // through.
  using WriteFault = std::function<OSStatus(const KeychainAttributes& item)>;
  static void setWriteFault(WriteFault fault);
  // The same for a search of this process, as on a keychain that cannot be opened now: the status
  // to answer instead of searching what the query names, or success to let it through. Tests
  // fail the reads of some items and not of others; empty lets every search through.
  using ReadFault = WriteFault;
  static void setReadFault(ReadFault fault);

  const std::vector<std::string>& accessGroups() const { return accessGroups_; }

  OSStatus add(const KeychainItem& item) const;
  // `result`, when given, gets one item per match holding just what the query asks to return.
  OSStatus copyMatching(const KeychainQuery& query, std::vector<KeychainItem>* result = nullptr) const;
  OSStatus update(const KeychainQuery& query, const KeychainItem& attributesToUpdate) const;
  // Deletes every match.
  OSStatus remove(const KeychainQuery& query) const;
  // What a read-modify-write makes of an item's data (absent: there is no such item): the data to
  // store, or absent to leave the keychain as it is.
  using DataChange = std::function<std::optional<Data>(const std::optional<Data>& current)>;
  // Reads the data of the oldest item `query` matches and stores what `change` makes of it, as one
  // step that no other writer of this or another process comes between; without a match a new
  // item of the query's attributes, `accessibleIfAdded`, takes the data. Not for keys. `change`
  // runs inside that step and must not use the keychain.
  OSStatus modifyData(const KeychainQuery& query, Accessibility accessibleIfAdded,
                      const DataChange& change) const;
  // Deletes every item of every class in this process's groups; success when none is left.
  OSStatus removeAll() const;
  // The halves marked permanent become key items, both or neither.
  OSStatus generateKeyPair(const KeyPairParameters& parameters, RsaKeyPair* keyPair) const;

 private:
  bool isEntitledTo(const std::string& group) const;
  // The query's own group, or every group of ours when it names none.
  OSStatus searchScope(const KeychainAttributes& query, std::vector<std::string>& scope) const;
  OSStatus prepareForAdd(KeychainItem& item) const;

  std::vector<std::string> accessGroups_;
};

}  // namespace platform::security
