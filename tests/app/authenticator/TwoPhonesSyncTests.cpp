#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/PVUtil.h"
#include "app/Utils/KeyPairViewController.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "tests/app/authenticator/SecretSyncFixture.h"

namespace authenticatortest {
namespace {

using keyvant::AuthenticatorEntryKey;

// One account synced on two phones, A and B, each with its own device folder and registration,
// against one accounts server. Both start with Example and Bank synced.
struct TwoPhoneRoad {
  const char* name;
  enum class Step {
    // A adds Extra, renames Example to "alice-a", or deletes Example, as its row does.
    aChanges,
    // B changes the same entry: adds Extra itself, or renames Example to "alice-b".
    bChanges,
    aSyncs,
    bSyncs,
    offline,
    online,
  };
  enum class Change { add, rename, remove } onA;
  std::vector<Step> steps;
  // After each sync: what A shows, what B shows and what the server holds, as
  // "A: issuer/label ...; B: ...; server: ..." (sorted, the marker left out); a sync that failed
  // says "(failed)" before it.
  std::vector<std::string> afterEachSync;
};

void PrintTo(const TwoPhoneRoad& road, std::ostream* out) { *out << road.name; }

class TwoPhonesSync : public SecretSyncFixture, public ::testing::WithParamInterface<TwoPhoneRoad> {
 protected:
  const std::string kuid = "2001";
  using Step = TwoPhoneRoad::Step;

  // A signs in and syncs Example and Bank; B signs in, its passphrase restores them, and syncs.
  TwoPhonesSync() : phoneA_(platform::DeviceDirectory::root()) {
    // B's folder, made, became the device's.
    onPhoneA();
    signInSyncAccount(kuid);
    EXPECT_TRUE(store().addAuthSecret(entry("Example", kExample, "alice", true)));
    EXPECT_TRUE(store().addAuthSecret(entry("Bank", "GEZDGNBVGY3TQOJQ", "me", true)));
    EXPECT_FALSE(sync().second);
    onPhoneB();
    keyvant::PVUtil::shared()->setDeviceToken("0b0b0b0b");
    signIn(kuid, true, "0b0b0b0b", "dt-b-" + kuid);
    platform::UserDefaults::standard().set(kuid, "PreferredSyncAccountKUID");
    EXPECT_TRUE(verifyPassphrase(kPassphrase).first);
    setPassphrase(kuid, kPassphrase);
    onPhoneA();
  }
  ~TwoPhonesSync() override {
    platform::net::Reachability::reset();
    onPhoneA();
    EXPECT_TRUE(waitUntilIdle());
  }

  void onPhoneA() { on(phoneA_); }
  void onPhoneB() { on(phoneB_.path()); }

  // A's change, or B's of the same entry.
  void change(TwoPhoneRoad::Change change, const std::string& renamedTo) {
    const AuthenticatorEntryKey example(*entry("Example", kExample, "alice"));
    switch (change) {
      case TwoPhoneRoad::Change::add:
        ASSERT_TRUE(store().addAuthSecret(entry("Extra", "KRSXG5CTMVRXEZLU", "x", true)));
        return;
      case TwoPhoneRoad::Change::rename:
        ASSERT_TRUE(store().renameAuthObject(example, "Example", renamedTo));
        return;
      case TwoPhoneRoad::Change::remove:
        store().deleteAuthObject(example);
        return;
    }
  }

  // "A: ...; B: ...; server: ..." as the phones and the server hold them now.
  std::string holdings() {
    std::string text = "A: " + shownOn(phoneA_) + "; B: " + shownOn(phoneB_.path()) + "; server: ";
    std::vector<std::string> names;
    for (const auto& held : serverEntries(kuid).value_or(std::vector<ServerEntry>{})) {
      if (held.secret != std::string(keyvant::AuthenticatorSyncMarker::kSecret))
        names.push_back(held.issuer.value_or("-") + "/" + held.label.value_or("-"));
    }
    return text + joined(names);
  }

 private:
  static constexpr const char* kExample = "JBSWY3DPEHPK3PXP";

  void on(const std::filesystem::path& phone) {
    platform::DeviceDirectory::use(phone);
    keyvant::KeyPairViewController::resetClassPrivateKeyRef();
  }
  std::string shownOn(const std::filesystem::path& phone) {
    const auto current = platform::DeviceDirectory::root();
    on(phone);
    std::vector<std::string> names;
    for (const auto& shown : store().getAllAuthSecrets().value_or(keyvant::AuthenticatorDataHandler::Secrets{}))
      names.push_back(shown->issuer.value_or("-") + "/" + shown->email.value_or("-"));
    on(current);
    return joined(names);
  }
  static std::string joined(std::vector<std::string> names) {
    std::ranges::sort(names);
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  std::filesystem::path phoneA_;
  platform::TemporaryDeviceDirectory phoneB_;
};

// Each phone's change since its last sync goes up; an entry a phone holds unchanged since its last
// sync and that the backup no longer holds was deleted on the other phone, and goes here too. No
// sync is said to fail but the one made offline.
TEST_P(TwoPhonesSync, EachSyncKeepsWhatEitherPhoneChanged) {
  const auto& road = GetParam();
  std::vector<std::string> ran;
  for (const auto step : road.steps) {
    switch (step) {
      case Step::aChanges:
        onPhoneA();
        change(road.onA, "alice-a");
        break;
      case Step::bChanges:
        onPhoneB();
        change(road.onA == TwoPhoneRoad::Change::add ? TwoPhoneRoad::Change::add : TwoPhoneRoad::Change::rename,
               "alice-b");
        break;
      case Step::aSyncs:
      case Step::bSyncs: {
        step == Step::aSyncs ? onPhoneA() : onPhoneB();
        const auto failed = sync().second.has_value();
        ran.push_back((failed ? "(failed) " : "") + holdings());
        break;
      }
      case Step::offline:
        platform::net::Reachability::setRoute(platform::net::Reachability::Status::notReachable);
        break;
      case Step::online:
        platform::net::Reachability::setRoute(platform::net::Reachability::Status::viaWiFi);
        break;
    }
  }
  EXPECT_EQ(ran, road.afterEachSync);
}

using Step = TwoPhoneRoad::Step;
using Change = TwoPhoneRoad::Change;
// B does nothing to the entry; B changes it after A's sync; B changes it offline before A's.
const std::vector<Step> kBUnchanged = {Step::aChanges, Step::aSyncs, Step::bSyncs, Step::aSyncs};
const std::vector<Step> kBChanged = {Step::aChanges, Step::aSyncs, Step::bChanges, Step::bSyncs, Step::aSyncs};
const std::vector<Step> kBOffline = {Step::offline, Step::bChanges, Step::bSyncs, Step::online, Step::aChanges,
                                     Step::aSyncs,  Step::bSyncs,   Step::aSyncs};

const TwoPhoneRoad kTwoPhoneRoads[] = {
    {"AddBUnchanged",
     Change::add,
     kBUnchanged,
     {"A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x"}},
    {"AddBAddsItToo",
     Change::add,
     kBChanged,
     {"A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x"}},
    {"AddBAddsItTooOffline",
     Change::add,
     kBOffline,
     {"(failed) A: Bank/me Example/alice; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x",
      "A: Bank/me Example/alice Extra/x; B: Bank/me Example/alice Extra/x; server: Bank/me Example/alice Extra/x"}},
    {"RenameBUnchanged",
     Change::rename,
     kBUnchanged,
     {"A: Bank/me Example/alice-a; B: Bank/me Example/alice; server: Bank/me Example/alice-a",
      "A: Bank/me Example/alice-a; B: Bank/me Example/alice-a; server: Bank/me Example/alice-a",
      "A: Bank/me Example/alice-a; B: Bank/me Example/alice-a; server: Bank/me Example/alice-a"}},
    // Two names for one code: both stay, as neither phone's change is lost.
    {"RenameBRenamesIt",
     Change::rename,
     kBChanged,
     {"A: Bank/me Example/alice-a; B: Bank/me Example/alice; server: Bank/me Example/alice-a",
      "A: Bank/me Example/alice-a; B: Bank/me Example/alice-a Example/alice-b; server: Bank/me Example/alice-a "
      "Example/alice-b",
      "A: Bank/me Example/alice-a Example/alice-b; B: Bank/me Example/alice-a Example/alice-b; server: Bank/me "
      "Example/alice-a Example/alice-b"}},
    {"RenameBRenamesItOffline",
     Change::rename,
     kBOffline,
     {"(failed) A: Bank/me Example/alice; B: Bank/me Example/alice-b; server: Bank/me Example/alice",
      "A: Bank/me Example/alice-a; B: Bank/me Example/alice-b; server: Bank/me Example/alice-a",
      "A: Bank/me Example/alice-a; B: Bank/me Example/alice-a Example/alice-b; server: Bank/me Example/alice-a "
      "Example/alice-b",
      "A: Bank/me Example/alice-a Example/alice-b; B: Bank/me Example/alice-a Example/alice-b; server: Bank/me "
      "Example/alice-a Example/alice-b"}},
    {"DeleteBUnchanged",
     Change::remove,
     kBUnchanged,
     {"A: Bank/me; B: Bank/me Example/alice; server: Bank/me", "A: Bank/me; B: Bank/me; server: Bank/me",
      "A: Bank/me; B: Bank/me; server: Bank/me"}},
    // B's rename since its last sync goes up: the code stays, under B's name.
    {"DeleteBRenamesIt",
     Change::remove,
     kBChanged,
     {"A: Bank/me; B: Bank/me Example/alice; server: Bank/me",
      "A: Bank/me; B: Bank/me Example/alice-b; server: Bank/me Example/alice-b",
      "A: Bank/me Example/alice-b; B: Bank/me Example/alice-b; server: Bank/me Example/alice-b"}},
    {"DeleteBRenamesItOffline",
     Change::remove,
     kBOffline,
     {"(failed) A: Bank/me Example/alice; B: Bank/me Example/alice-b; server: Bank/me Example/alice",
      "A: Bank/me; B: Bank/me Example/alice-b; server: Bank/me",
      "A: Bank/me; B: Bank/me Example/alice-b; server: Bank/me Example/alice-b",
      "A: Bank/me Example/alice-b; B: Bank/me Example/alice-b; server: Bank/me Example/alice-b"}},
    // A deletes offline, B syncs meanwhile, then both sync.
    {"DeleteOfflineBUnchanged",
     Change::remove,
     {Step::offline, Step::aChanges, Step::aSyncs, Step::online, Step::bSyncs, Step::aSyncs, Step::bSyncs,
      Step::aSyncs},
     {"(failed) A: Bank/me; B: Bank/me Example/alice; server: Bank/me Example/alice",
      "A: Bank/me; B: Bank/me Example/alice; server: Bank/me Example/alice",
      "A: Bank/me; B: Bank/me Example/alice; server: Bank/me", "A: Bank/me; B: Bank/me; server: Bank/me",
      "A: Bank/me; B: Bank/me; server: Bank/me"}},
};

INSTANTIATE_TEST_SUITE_P(Phones, TwoPhonesSync, ::testing::ValuesIn(kTwoPhoneRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace authenticatortest
