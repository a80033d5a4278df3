/*
 * Keeps the pending changes as one JSON object in a keychain item, where an account's KUID names
 * the member that holds its change. A lookup decodes the whole item and picks the account's change
 * from it. Writes go through modify, which hands a callback the list decoded from the bytes stored
 * at that moment and encodes the result whole, so a writer does not work from a list it read
 * earlier. fromItem and itemOf are the two ends of the format and must agree on it.
 */
#include "app/Authenticator/PendingPassphraseChanges.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/UtilityState.h"
#include "app/Utils/IncomingJSON.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/BoundedJSON.h"

namespace keyvant {
namespace {

using Changes = std::vector<PendingPassphraseChange>;

// The KUID is not among these names because it names the member around them. Changes already in a
// keychain are found by these names: with kFrom or kTo renamed, changeFrom would drop them.
constexpr const char* kFrom = "from";
constexpr const char* kTo = "to";
constexpr const char* kTimeBefore = "timeBefore";
constexpr const char* kAnswered = "answered";
constexpr const char* kTimeTaken = "timeTaken";

std::optional<PendingPassphraseChange> changeFrom(const std::string& kuid, const nlohmann::json& stored) {
  const auto from = IncomingJSON::string(stored, kFrom);
  const auto to = IncomingJSON::string(stored, kTo);
  if (!from || !to) return std::nullopt;
  return PendingPassphraseChange{kuid,
                                 *from,
                                 *to,
                                 IncomingJSON::integer(stored, kTimeBefore),
                                 IncomingJSON::boolean(stored, kAnswered).value_or(false),
                                 IncomingJSON::integer(stored, kTimeTaken)};
}

nlohmann::json storedFrom(const PendingPassphraseChange& change) {
  nlohmann::json stored = {{kFrom, change.from}, {kTo, change.to}, {kAnswered, change.answered}};
  // A time that is not known gets no member at all, so that it reads back as none and replace
  // still finds the change equal.
  if (change.timeBefore) stored[kTimeBefore] = *change.timeBefore;
  if (change.timeTaken) stored[kTimeTaken] = *change.timeTaken;
  return stored;
}

Changes storedChanges() {
  const auto item = KVKeyChainWrapper::dataForKey(PendingPassphraseChanges::kKey,
                                                  UtilityState::currentConfiguration().bundleService());
  return item ? PendingPassphraseChanges::fromItem(*item) : Changes();
}

Changes::iterator changeOf(Changes& changes, const std::string& kuid) {
  return std::find_if(changes.begin(), changes.end(), [&](const auto& change) { return change.kuid == kuid; });
}

// Writes what `change` makes of the stored changes, as one step no other writer comes between;
// nothing when it answers that it changed none.
void modify(const std::function<bool(Changes& changes)>& change) {
  KVKeyChainWrapper::modifyData(
      PendingPassphraseChanges::kKey, UtilityState::currentConfiguration().bundleService(), std::nullopt,
      [&](const std::optional<platform::Data>& item) -> std::optional<platform::Data> {
        // With no item there yet the callback gets an empty list, so the first change needs no
        // special case.
        auto changes = item ? PendingPassphraseChanges::fromItem(*item) : Changes();
        if (!change(changes)) return std::nullopt;
        return PendingPassphraseChanges::itemOf(changes);
      });
}

}  // namespace

std::optional<PendingPassphraseChange> PendingPassphraseChanges::of(const std::string& kuid) {
  auto changes = storedChanges();
  const auto found = changeOf(changes, kuid);
  return found == changes.end() ? std::nullopt : std::optional(*found);
}

void PendingPassphraseChanges::keep(const PendingPassphraseChange& change) {
  modify([&](Changes& changes) {
    if (const auto found = changeOf(changes, change.kuid); found != changes.end()) {
      *found = change;
    } else {
      changes.push_back(change);
    }
    return true;
  });
}

// The comparison covers all fields and runs inside modify, so nothing can slip in between check
// and write. If a change from A to B is being finished while keep stores one from A to C,
// replacing the A to B change finds another value, returns false and leaves A to C pending.
bool PendingPassphraseChanges::replace(const PendingPassphraseChange& was,
                                       const std::optional<PendingPassphraseChange>& now) {
  bool replaced = false;
  modify([&](Changes& changes) {
    const auto found = changeOf(changes, was.kuid);
    if (found == changes.end() || *found != was) return false;
    replaced = true;
    if (now) {
      *found = *now;
    } else {
      changes.erase(found);
    }
    return true;
  });
  return replaced;
}

std::vector<PendingPassphraseChange> PendingPassphraseChanges::fromItem(const platform::Data& item) {
  const auto stored = platform::BoundedJSON::parse(item);
  Changes changes;
  if (!stored.is_object()) return changes;
  for (const auto& [kuid, change] : stored.items()) {
    if (auto read = changeFrom(kuid, change)) changes.push_back(std::move(*read));
  }
  return changes;
}

platform::Data PendingPassphraseChanges::itemOf(const std::vector<PendingPassphraseChange>& changes) {
  auto stored = nlohmann::json::object();
  for (const auto& change : changes) stored[change.kuid] = storedFrom(change);
  // With the default handler dump throws on text that is not UTF-8; this one writes a replacement
  // character for the bad bytes.
  return platform::dataFromString(stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace keyvant
