/*
 * Exercises the keychain-backed list of authenticator secrets and the codes computed from its
 * entries. A test seeds the item through the store's own save or as raw text, acts through the
 * store, and then compares what the readers return with what the item holds. A deletion leaves a
 * marked record behind that the shown list omits, so several tests look at both views. The
 * concurrency tests run one add loop from threads and from child processes of this binary, which
 * wait for a start file. The code tests pin the clock first, because a code depends on the time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/security/Keychain.h"
#include "tests/app/authenticator/OTPSeeds.h"
#include "tests/app/records/AccountCoreFixture.h"
#include "tests/support/ChildTestProcess.h"

namespace {

using keyvant::AuthenticatorDataHandler;
using keyvant::PVAuthenticatorSecret;
using Secrets = AuthenticatorDataHandler::Secrets;

using authenticatortest::kSeed20;
constexpr const char* kItemKey = "PVAuthenticatorSecrets_key";
// Well-formed JSON, but an object where the readers expect an array, so it parses and still does
// not count as a list.
constexpr const char* kUnreadable = "{\"issuer\": \"not a list\"}";
// Used both by addEntries, which writes this many, and by entriesOf, which builds the expected
// result, so the two cannot drift apart.
constexpr int kEntriesPerWriter = 15;
// A writer process started from this test binary reads its orders from these variables.
constexpr const char* kWriterRootVariable = "KEYVANT_TEST_SECRETS_ROOT";
// Keeps the secrets of the two writers distinct, so a lost entry can be traced to its process.
constexpr const char* kWriterPrefixVariable = "KEYVANT_TEST_SECRETS_PREFIX";

std::shared_ptr<PVAuthenticatorSecret> entry(const std::string& secret, const std::string& issuer = "Issuer",
                                             bool deleted = false) {
  auto record = std::make_shared<PVAuthenticatorSecret>();
  record->secret = secret;
  record->issuer = issuer;
  record->email = issuer + "@example.com";
  record->didDelete = deleted;
  return record;
}

std::vector<std::string> secretsOf(const std::optional<Secrets>& entries) {
  std::vector<std::string> secrets;
  for (const auto& record : entries.value()) secrets.push_back(record->secret.value_or("<none>"));
  return secrets;
}

class AuthenticatorStoreTest : public recordstest::AccountCoreFixture {
 protected:
  AuthenticatorDataHandler& store = *AuthenticatorDataHandler::shared();

  // Writes past the store, so a test can plant text that the store itself would not produce. Key,
  // service and group must stay the same as in storedText.
  void storeText(const std::string& text) {
    keyvant::KVKeyChainWrapper::setData(platform::dataFromString(text), kItemKey,
                                        recordstest::kConfiguration.bundleService(),
                                        recordstest::kConfiguration.extnGroup());
  }
  // Gives the raw item, with nullopt when there is none. This tells "nothing was written" from "an
  // empty list was written", and lets a test compare the text before and after a call.
  std::optional<std::string> storedText() const {
    const auto data = keyvant::KVKeyChainWrapper::dataForKey(
        kItemKey, recordstest::kConfiguration.bundleService(), recordstest::kConfiguration.extnGroup());
    if (!data) return std::nullopt;
    return platform::stringFromData(*data);
  }
  // A failed save is recorded as a fatal failure but returns from this helper alone; the test body
  // carries on.
  void storeEntries(const Secrets& entries) { ASSERT_TRUE(store.saveAuthCodesInKeychain(entries)); }
};

TEST_F(AuthenticatorStoreTest, ReadersHideDeletedEntriesAndTheMarkerInAnyCase) {
  // The second entry is the marker's secret in mixed case. The shown list drops the deleted AAAA
  // and both markers, leaving BBBB; the keychain list drops just the deleted one and keeps stored
  // order.
  storeEntries({entry("AAAA", "A", true), entry("QVNXqvnxQVNXqvnxQVNX"), entry("BBBB"),
                keyvant::AuthenticatorSyncMarker::makeEntry()});
  EXPECT_EQ(secretsOf(store.getAllAuthSecrets()), std::vector<std::string>{"BBBB"});
  EXPECT_EQ(secretsOf(store.getKeychainSecrets()),
            (std::vector<std::string>{"QVNXqvnxQVNXqvnxQVNX", "BBBB", "qvnxqvnxqvnxqvnxqvnx"}));

  // With nothing but hidden entries the answer is an empty list, not nullopt, which stands for a
  // missing or unreadable item.
  storeEntries({entry("AAAA", "A", true), keyvant::AuthenticatorSyncMarker::makeEntry()});
  const auto shown = store.getAllAuthSecrets();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->empty());
}

TEST_F(AuthenticatorStoreTest, NothingStoredOrUnreadableGivesNone) {
  EXPECT_EQ(store.getAllAuthSecrets(), std::nullopt);
  EXPECT_EQ(store.getAuthObjectWithSecret("AAAA"), nullptr);
  storeText(kUnreadable);
  EXPECT_EQ(store.getAllAuthSecrets(), std::nullopt);
  EXPECT_EQ(store.getKeychainSecrets(), std::nullopt);
  // This time the top level is an array, but the secret is a number. One ill-typed record is
  // enough to make the whole list unreadable.
  storeText("[{\"secret\": 5}]");
  EXPECT_EQ(store.getAllAuthSecrets(), std::nullopt);
}

TEST_F(AuthenticatorStoreTest, AddAppendsToTheWholeListAndMaySecondASecret) {
  // Adding with no item stored has to succeed and start the list; the save on the next line then
  // replaces it.
  ASSERT_TRUE(store.addAuthSecret(entry("AAAA")));
  storeEntries({entry("AAAA"), entry("DDDD", "D", true), keyvant::AuthenticatorSyncMarker::makeEntry()});
  // The new record goes to the end, after the marker, and the equal AAAA at the front stays. Hence
  // AAAA, marker, AAAA below, with the deleted DDDD left out.
  ASSERT_TRUE(store.addAuthSecret(entry("AAAA")));
  // An add that wrote back just the shown entries would lose DDDD, and with it the pending
  // deletion.
  const auto stored = store.getAuthObjectWithSecret("DDDD");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->didDelete.value());
  EXPECT_EQ(secretsOf(store.getKeychainSecrets()),
            (std::vector<std::string>{"AAAA", "qvnxqvnxqvnxqvnxqvnx", "AAAA"}));
}

TEST_F(AuthenticatorStoreTest, AnUnreadableListIsLeftByAddAndDeleteAndReplacedBySave) {
  storeText(kUnreadable);
  // Add and delete build on the list they read, so writing over one they cannot read would destroy
  // its content. Save gets the whole list from its caller and needs nothing from the old text.
  EXPECT_FALSE(store.addAuthSecret(entry("AAAA")));
  store.deleteAuthObjectWithSecret("AAAA");
  EXPECT_EQ(storedText(), kUnreadable);

  EXPECT_TRUE(store.saveAuthCodesInKeychain({entry("AAAA")}));
  EXPECT_EQ(secretsOf(store.getAllAuthSecrets()), std::vector<std::string>{"AAAA"});
}

TEST_F(AuthenticatorStoreTest, AFailedKeychainWriteIsReported) {
  // Leaves the keychain with the default group alone, while the list is kept in the extension
  // group, so the write is refused.
  platform::security::Keychain::configure({recordstest::kAppDefaultGroup});
  EXPECT_FALSE(store.addAuthSecret(entry("AAAA")));
  EXPECT_FALSE(store.saveAuthCodesInKeychain({entry("AAAA")}));
}

TEST_F(AuthenticatorStoreTest, DeleteMarksTheFirstExactMatchAndRemovesTheOthers) {
  // The match is exact here, unlike in deleteAuthObject: "aaaa" survives a delete of "AAAA". Of
  // the two exact matches the first stays as a marked record and the second goes.
  storeEntries({entry("AAAA", "first"), entry("aaaa"), entry("BBBB"), entry("AAAA", "second")});
  store.deleteAuthObjectWithSecret("AAAA");
  EXPECT_EQ(secretsOf(store.getAllAuthSecrets()), (std::vector<std::string>{"aaaa", "BBBB"}));
  // Lookup ignores letter case and takes the first match, so it finds the marked record ahead of
  // "aaaa".
  const auto marked = store.getAuthObjectWithSecret("AAAA");
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->issuer, "first");
  EXPECT_TRUE(marked->didDelete.value());
  EXPECT_EQ(marked->secret, "AAAA");

  // Comparing the raw text shows that a delete without a match leaves the item exactly as it was.
  const auto before = storedText();
  store.deleteAuthObjectWithSecret("CCCC");
  EXPECT_EQ(storedText(), before);
}

TEST_F(AuthenticatorStoreTest, DeleteWithNothingStoredWritesNothing) {
  store.deleteAuthObjectWithSecret("AAAA");
  EXPECT_EQ(storedText(), std::nullopt);
}

// What an entry-addressed change leaves stored: issuer, marks and secret of each record, in order.
std::vector<std::string> recordsOf(const std::optional<std::string>& text) {
  // An absent field prints as "-", so a deleted record with an issuer alone reads "bare/-/-
  // deleted". Digits are not printed: records that differ in code length alone look the same here
  // and are told apart by position. With nothing stored, value() throws.
  std::vector<std::string> records;
  for (const auto& record : nlohmann::json::parse(text.value())) {
    records.push_back(record.value("issuer", "-") + "/" + record.value("email", "-") + "/" +
                      record.value("secret", "-") + (record.value("didDelete", false) ? " deleted" : "") +
                      (record.value("didChange", false) ? " changed" : ""));
  }
  return records;
}

// Deleting or renaming one entry touches that entry alone: the first shown record of its secret,
// letter case ignored, and both its names. Others of its secret, and pending deletions of it, stay.
TEST_F(AuthenticatorStoreTest, DeleteAndRenameAddressOneEntry) {
  const auto named = [](const std::string& secret, const std::string& name, bool deleted = false) {
    auto record = entry(secret, name, deleted);
    record->email = name + "@x.test";
    return record;
  };
  // Same secret and names as named(), but another code length, so it is a different entry for the
  // store although recordsOf prints it alike.
  const auto eightDigits = [&](const std::string& secret, const std::string& name) {
    auto record = named(secret, name);
    record->digits = 8;
    return record;
  };
  // Built from a fresh record and not from a stored one, so an entry is found by its values and
  // not by object identity.
  const auto key = [&](const std::string& secret, const std::string& name) {
    return keyvant::AuthenticatorEntryKey(*named(secret, name));
  };
  struct Case {
    const char* name;
    Secrets stored;
    std::function<void(AuthenticatorDataHandler&)> change;
    // The complete list in stored order, so a case also fails when a neighbouring record changes
    // or moves.
    std::vector<std::string> after;
  };
  // A rename shows up as a deletion plus an appended record marked changed: bank, work, mail
  // becomes bank deleted, work, mail, savings changed. Keeping the same names drops the old record
  // and appends its successor. If the new names already belong to an entry with the same codes,
  // the old one is just marked deleted, since appending would make a duplicate.
  const Case cases[] = {
      {"delete one name of a secret",
       {named("AAAA", "bank"), named("AAAA", "work")},
       [&](auto& store) { store.deleteAuthObject(key("aaaa", "work")); },
       {"bank/bank@x.test/AAAA", "work/work@x.test/AAAA deleted"}},
      {"delete one of two equal entries",
       {named("AAAA", "bank", true), named("AAAA", "bank"), named("AAAA", "bank")},
       [&](auto& store) { store.deleteAuthObject(key("AAAA", "bank")); },
       {"bank/bank@x.test/AAAA deleted", "bank/bank@x.test/AAAA deleted", "bank/bank@x.test/AAAA"}},
      {"delete an entry without a secret",
       {[] {
         // Secret and email stay unset. The key made from a record with the same gaps still has to
         // find this one.
         auto bare = std::make_shared<PVAuthenticatorSecret>();
         bare->issuer = "bare";
         return bare;
       }()},
       [](auto& store) {
         PVAuthenticatorSecret bare;
         bare.issuer = "bare";
         store.deleteAuthObject(keyvant::AuthenticatorEntryKey(bare));
       },
       {"bare/-/- deleted"}},
      {"delete one of two code lengths",
       {eightDigits("AAAA", "bank"), named("AAAA", "bank")},
       [&](auto& store) { store.deleteAuthObject(key("AAAA", "bank")); },
       {"bank/bank@x.test/AAAA", "bank/bank@x.test/AAAA deleted"}},
      {"delete an entry that is gone",
       {named("AAAA", "bank")},
       [&](auto& store) { store.deleteAuthObject(key("AAAA", "work")); },
       {"bank/bank@x.test/AAAA"}},
      {"rename one name of a secret",
       {named("AAAA", "bank"), named("AAAA", "work"), named("BBBB", "mail")},
       [&](auto& store) { EXPECT_TRUE(store.renameAuthObject(key("AAAA", "bank"), "savings", "me@x.test")); },
       {"bank/bank@x.test/AAAA deleted", "work/work@x.test/AAAA", "mail/mail@x.test/BBBB",
        "savings/me@x.test/AAAA changed"}},
      {"rename to the same names",
       {named("AAAA", "bank"), named("BBBB", "mail")},
       [&](auto& store) { EXPECT_TRUE(store.renameAuthObject(key("AAAA", "bank"), "bank", "bank@x.test")); },
       {"mail/mail@x.test/BBBB", "bank/bank@x.test/AAAA changed"}},
      {"rename onto the names of an entry of the same codes",
       {named("AAAA", "bank"), named("aaaa", "work")},
       [&](auto& store) { EXPECT_TRUE(store.renameAuthObject(key("AAAA", "work"), "bank", "bank@x.test")); },
       {"bank/bank@x.test/AAAA", "work/work@x.test/aaaa deleted"}},
      {"rename onto the names of an entry of other codes",
       {eightDigits("AAAA", "bank"), named("AAAA", "work")},
       [&](auto& store) { EXPECT_TRUE(store.renameAuthObject(key("AAAA", "work"), "bank", "bank@x.test")); },
       {"bank/bank@x.test/AAAA", "work/work@x.test/AAAA deleted", "bank/bank@x.test/AAAA changed"}},
      {"rename an entry that is gone",
       {named("AAAA", "bank", true)},
       [&](auto& store) { EXPECT_TRUE(store.renameAuthObject(key("AAAA", "bank"), "x", "x@x.test")); },
       {"bank/bank@x.test/AAAA deleted"}},
  };
  // The cases share one device; saving replaces the whole list, so none sees what the one before
  // left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    storeEntries(c.stored);
    c.change(store);
    EXPECT_EQ(recordsOf(storedText()), c.after);
  }
  // Neither call writes over a list it cannot read. The rename still returns true, as it does for
  // an entry that is gone, so true does not prove that something was renamed.
  storeText(kUnreadable);
  store.deleteAuthObject(key("AAAA", "bank"));
  EXPECT_TRUE(store.renameAuthObject(key("AAAA", "bank"), "x", "x@x.test"));
  EXPECT_EQ(storedText(), kUnreadable);
}

TEST_F(AuthenticatorStoreTest, LookupIgnoresCaseAndMayReturnDeletedOrMarkerEntries) {
  storeEntries(
      {entry("abcd", "lower", true), entry("EFGH", "upper"), keyvant::AuthenticatorSyncMarker::makeEntry()});
  // The record found here is marked deleted. A caller that wants shown entries has to check
  // didDelete itself.
  EXPECT_EQ(store.getAuthObjectWithSecret("ABCD")->issuer, "lower");
  EXPECT_EQ(store.getAuthObjectWithSecret("efgh")->issuer, "upper");
  EXPECT_EQ(store.getAuthObjectWithSecret("QVNXQVNXQVNXQVNXQVNX")->issuer, "qvnx");
  EXPECT_EQ(store.getAuthObjectWithSecret("IJKL"), nullptr);
}

TEST_F(AuthenticatorStoreTest, CreateMakesAnEntryMarkedChangedWithoutStoringIt) {
  // The name passed third ends up in email. didDelete is set to false and not left unset,
  // otherwise value() below would throw.
  const auto made = store.createAuthenticatorObject("Issuer", "AAAA", "Name", 60, "SHA256", 8);
  EXPECT_EQ(made->email, "Name");
  EXPECT_EQ(made->timePeriod, 60);
  EXPECT_EQ(made->digits, 8);
  EXPECT_EQ(made->algorithm, "SHA256");
  EXPECT_TRUE(made->didChange.value());
  EXPECT_FALSE(made->didDelete.value());
  EXPECT_EQ(storedText(), std::nullopt);
}

// Adds entries "<prefix>0", "<prefix>1", ... one at a time, each a read-modify-write of the list.
void addEntries(const std::string& prefix) {
  // Needs no fixture, so it can run on a thread or in a child process. Prefix "first." gives
  // first.0 to first.14.
  for (int i = 0; i < kEntriesPerWriter; ++i)
    EXPECT_TRUE(AuthenticatorDataHandler::shared()->addAuthSecret(entry(prefix + std::to_string(i))));
}

// Sorted as text, where "first.10" comes before "first.2"; the actual list has to go through
// sorted() to compare equal.
std::vector<std::string> entriesOf(const std::vector<std::string>& prefixes) {
  std::vector<std::string> secrets;
  for (const auto& prefix : prefixes) {
    for (int i = 0; i < kEntriesPerWriter; ++i) secrets.push_back(prefix + std::to_string(i));
  }
  std::ranges::sort(secrets);
  return secrets;
}

// Writers interleave in no fixed order, so results are compared sorted. The parameter is a copy
// and the caller's list keeps its order.
std::vector<std::string> sorted(std::vector<std::string> secrets) {
  std::ranges::sort(secrets);
  return secrets;
}

TEST_F(AuthenticatorStoreTest, WritersOnSeveralThreadsLoseNoEntryAndNoDeletion) {
  Secrets doomed;
  // Stored before the threads start, so that each deletion finds its entry while 30 adds are going
  // on.
  for (int i = 0; i < 10; ++i) doomed.push_back(entry("doomed" + std::to_string(i)));
  storeEntries(doomed);
  std::thread first([] { addEntries("first."); });
  std::thread second([] { addEntries("second."); });
  std::thread deleter([this] {
    for (int i = 0; i < 10; ++i) store.deleteAuthObjectWithSecret("doomed" + std::to_string(i));
  });
  first.join();
  second.join();
  deleter.join();
  // Two writers of 15 give 30 shown entries. Had one read-modify-write overtaken another, an add
  // would be missing or a doomed entry would be back.
  EXPECT_EQ(sorted(secretsOf(store.getAllAuthSecrets())), entriesOf({"first.", "second."}));
  // The shown list cannot tell a marked record from a vanished one, so the marks are checked one
  // by one.
  for (int i = 0; i < 10; ++i) {
    const auto kept = store.getAuthObjectWithSecret("doomed" + std::to_string(i));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->didDelete.value_or(false)) << i;
  }
}

// The writer below, in a process of its own on this test's device directory; it starts adding
// once the start file exists, so that every writer adds at once.
pid_t startWriterProcess(const std::filesystem::path& root, const std::string& prefix) {
  return keyvanttest::startChildTestProcess("AuthenticatorStoreWriterProcess.*",
                                            {std::string(kWriterRootVariable) + "=" + root.string(),
                                             std::string(kWriterPrefixVariable) + "=" + prefix});
}

// Parent and writers derive the path from the same root: the parent creates the file and the
// writers wait for it.
std::filesystem::path startFile(const std::filesystem::path& root) { return root / "writers-start"; }

TEST_F(AuthenticatorStoreTest, TwoProcessesAddingToOneDeviceLoseNoEntry) {
  // Both processes are started before the start file is written, so neither gets a head start on
  // the list.
  const pid_t first = startWriterProcess(device.path(), "first.");
  const pid_t second = startWriterProcess(device.path(), "second.");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // The content does not matter; the writers test for existence. The parent then adds its own 15,
  // which makes 45 entries from three processes.
  ASSERT_TRUE(platform::AtomicFile::write(startFile(device.path()), ""));
  addEntries("parent.");
  for (const pid_t child : {first, second}) {
    EXPECT_TRUE(keyvanttest::childTestProcessSucceeded(
        child, [this](auto condition) { return pumpUntil(condition); }));
  }
  EXPECT_EQ(sorted(secretsOf(store.getAllAuthSecrets())), entriesOf({"first.", "parent.", "second."}));
}

// A suite of its own, so that the filter given to the child process selects the writer test and
// nothing else.
class AuthenticatorStoreWriterProcess : public AuthenticatorStoreTest {};

// The second and third process of the test above; skipped when run on its own.
TEST_F(AuthenticatorStoreWriterProcess, DISABLED_AddsEntries) {
  const char* root = std::getenv(kWriterRootVariable);
  const char* prefix = std::getenv(kWriterPrefixVariable);
  if (root == nullptr || prefix == nullptr) GTEST_SKIP() << "runs only as a writer process";
  // Must come before the adds, or the entries would go to this process's own directory and the
  // parent would miss them.
  platform::DeviceDirectory::use(root);
  ASSERT_TRUE(pumpUntil([root] { return std::filesystem::exists(startFile(root)); }));
  addEntries(prefix);
}

class AuthenticatorCodeTest : public AuthenticatorStoreTest {
 protected:
  // 1111111109 seconds is 29 seconds into 30-second step 37037036 and also 29 seconds into
  // 60-second step 18518518. The two periods therefore give different codes at this one time.
  AuthenticatorCodeTest() { clock->setMilliseconds(1111111109LL * 1000); }

  // The records share one seed, so a difference between their codes comes from period, digits or
  // algorithm. A nullopt leaves that rule unset on the record.
  std::shared_ptr<PVAuthenticatorSecret> timed(const std::string& issuer, const std::string& label,
                                               std::optional<std::int64_t> period,
                                               std::optional<std::int64_t> digits,
                                               std::optional<std::string> algorithm) {
    auto record = entry(kSeed20, issuer);
    record->email = label;
    record->timePeriod = period;
    record->digits = digits;
    record->algorithm = std::move(algorithm);
    return record;
  }
};

TEST_F(AuthenticatorCodeTest, SecretCodeIsSHA1SixDigitsThirtySeconds) {
  // The leading zero belongs to the code, which is why codes are text and not numbers.
  EXPECT_EQ(store.getTOTPCode(kSeed20), "081804");
  EXPECT_EQ(store.getTOTPCode("gezd gnbv-gy3t qojq gezdgnbvgy3tqojq"), "081804");
  // Three ways to have no key: nothing left once blanks and hyphens go, a single base32 character
  // whose 5 bits do not fill a byte, and characters outside the alphabet.
  EXPECT_EQ(store.getTOTPCode(" - "), std::nullopt);
  EXPECT_EQ(store.getTOTPCode("A"), std::nullopt);
  EXPECT_EQ(store.getTOTPCode("not base32!"), std::nullopt);
}

TEST_F(AuthenticatorCodeTest, IssuerAndLabelCodeUsesTheFirstShownEntrysOwnRules) {
  auto deleted = timed("Deleted", "me", 30, 6, "SHA1");
  deleted->didDelete = true;
  auto tooShort = timed("Short", "me", 30, 6, "SHA1");
  tooShort->secret = "A";
  // Order matters for the two Plain entries: the first, without rules of its own, has to win over
  // the 60-second, 8-digit one.
  storeEntries({deleted, timed("Eight", "Me@Example.com", 30, 8, "SHA1"),
                timed("Minute", "me", 60, 6, "SHA1"),
                timed("Plain", "me", std::nullopt, std::nullopt, std::nullopt),
                timed("Plain", "me", 60, 8, "SHA1"), timed("Bad", "me", 30, 9, "SHA1"), tooShort});

  EXPECT_EQ(store.getTOTPCode("Deleted", "me"), std::nullopt);
  // Issuer and label match in any letter case. Eight digits give 07081804, whose last six are the
  // 081804 of the six-digit entries.
  EXPECT_EQ(store.getTOTPCode("eight", "me@example.com"), "07081804");
  EXPECT_EQ(store.getTOTPCode("MINUTE", "ME"), "360094");
  EXPECT_EQ(store.getTOTPCode("Plain", "me"), "081804");
  // An entry that is found but asks for 9 digits gives no code; it does not fall back to the
  // default rules.
  EXPECT_EQ(store.getTOTPCode("Bad", "me"), std::nullopt);
  EXPECT_EQ(store.getTOTPCode("Short", "me"), std::nullopt);
  EXPECT_EQ(store.getTOTPCode("Nobody", "me"), std::nullopt);
}

TEST_F(AuthenticatorCodeTest, ImportedKeyURIsGiveTheirOwnCodes) {
  // 1,700,000,000 seconds is 20 seconds into both its 30-second step and its 60-second step, well
  // away from a change of code.
  clock->setMilliseconds(1'700'000'000'000);
  for (const char* uri :
       {"otpauth://totp/ACME%20Co:john.doe@email.com?secret=HXDMVJECJJWSRB3HWIZR4IFUGFTMXBOZ&issuer=ACME%20Co"
        "&algorithm=SHA1&digits=6&period=30",
        "otpauth://totp/Minute:alice@example.com?secret=HXDMVJECJJWSRB3HWIZR4IFUGFTMXBOZ&issuer=Minute"
        "&algorithm=SHA256&digits=8&period=60",
        "otpauth://totp/Seven:bob@example.com?issuer=Seven&secret=hxdm-vjec-jjws-rb3h-wizr-4ifu-gftm-xboz"
        "&algorithm=SHA512&digits=7"}) {
    ASSERT_TRUE(store.addAuthSecret(std::make_shared<PVAuthenticatorSecret>(uri)));
  }
  EXPECT_EQ(store.getTOTPCode("ACME Co", "ACME Co:john.doe@email.com"), "825131");
  EXPECT_EQ(store.getTOTPCode("Minute", "Minute:alice@example.com"), "00021978");
  EXPECT_EQ(store.getTOTPCode("Seven", "Seven:bob@example.com"), "6843823");
}

}  // namespace
