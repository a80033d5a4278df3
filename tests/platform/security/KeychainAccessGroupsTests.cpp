/*
 * Checks that keychain access groups separate two callers sharing one database: an app holding two
 * groups and an extension holding just the shared one. SetUp stores one item through each caller
 * without naming a group, so each lands in its caller's first group. The tests then search, add,
 * update and delete from one side and read the result from the other. The last test makes the
 * split real by forking a writer process while the parent keeps reading.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/security/Keychain.h"
#include "tests/platform/security/KeychainTestItems.h"
#include "tests/support/PlatformFixture.h"

namespace sec = platform::security;
using keychaintest::allPasswords;
using keychaintest::kAppGroup;
using keychaintest::kAppGroups;
using keychaintest::kExtensionGroups;
using keychaintest::kSharedGroup;
using keychaintest::password;
using keychaintest::passwordsFound;

namespace {

using Passwords = std::map<std::string, std::string>;
// A group in neither caller's list, so naming it must be refused rather than find nothing.
const std::string kStrangerGroup = "TEAM.group.stranger";

// The app and its extension: two processes' views of one keychain database.
class KeychainAccessGroups : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    // The app's first group is its own, which the extension lacks, so this item is invisible to
    // the extension.
    ASSERT_EQ(app.add(password("svc", "appOnly", "app's")), sec::errSecSuccess);
    ASSERT_EQ(extension.add(password("svc", "shared", "both")), sec::errSecSuccess);
  }

  const sec::Keychain app{kAppGroups};
  const sec::Keychain extension{kExtensionGroups};
};

TEST_F(KeychainAccessGroups, SearchSpansTheCallersGroupsOrTheOneNamed) {
  const struct {
    const char* name;
    const sec::Keychain& caller;
    std::optional<std::string> group;
    // Holds either the items found or the status of a refused search; the loop picks the check
    // from whichever is set.
    std::variant<Passwords, sec::OSStatus> expected;
  } cases[] = {
      {"app, every group", app, std::nullopt, Passwords{{"appOnly", "app's"}, {"shared", "both"}}},
      {"app, its own group", app, kAppGroup, Passwords{{"appOnly", "app's"}}},
      {"app, the shared group", app, kSharedGroup, Passwords{{"shared", "both"}}},
      {"app, a stranger's group", app, kStrangerGroup, sec::errSecMissingEntitlement},
      {"extension, every group", extension, std::nullopt, Passwords{{"shared", "both"}}},
      {"extension, the shared group", extension, kSharedGroup, Passwords{{"shared", "both"}}},
      {"extension, the app's group", extension, kAppGroup, sec::errSecMissingEntitlement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (const auto* status = std::get_if<sec::OSStatus>(&c.expected)) {
      EXPECT_EQ(c.caller.copyMatching(allPasswords(c.group)), *status);
    } else {
      EXPECT_EQ(passwordsFound(c.caller, allPasswords(c.group)), std::get<Passwords>(c.expected));
    }
  }
}

TEST_F(KeychainAccessGroups, AddGoesToTheFirstGroupAndNeverOutsideTheList) {
  EXPECT_EQ(extension.add(password("svc", "intoApp", "x", kAppGroup)), sec::errSecMissingEntitlement);
  EXPECT_EQ(app.add(password("svc", "intoStranger", "x", kStrangerGroup)), sec::errSecMissingEntitlement);
  // Both refused adds left nothing behind: the map is still what SetUp stored.
  EXPECT_EQ(passwordsFound(app), (Passwords{{"appOnly", "app's"}, {"shared", "both"}}));
  // The extension's first group is the shared one, so its default-group item reached the app.
  EXPECT_EQ(passwordsFound(app, allPasswords(kSharedGroup)), (Passwords{{"shared", "both"}}));
}

TEST_F(KeychainAccessGroups, UpdateAndDeleteNeverReachAnotherProcessesGroup) {
  // Names no group, so it covers whatever the caller may reach. Through the extension that is the
  // shared item, although "appOnly" has the same service.
  sec::KeychainQuery everyInService;
  everyInService.itemClass = sec::ItemClass::genericPassword;
  everyInService.service = "svc";
  sec::KeychainItem newValue;
  newValue.valueData = platform::dataFromString("changed");
  EXPECT_EQ(extension.update(everyInService, newValue), sec::errSecSuccess);
  EXPECT_EQ(passwordsFound(app), (Passwords{{"appOnly", "app's"}, {"shared", "changed"}}));

  sec::KeychainItem intoAppGroup;
  intoAppGroup.accessGroup = kAppGroup;
  // Moving an item into a group needs that group in the caller's list, even when the item itself
  // is within reach.
  EXPECT_EQ(extension.update(everyInService, intoAppGroup), sec::errSecMissingEntitlement);

  EXPECT_EQ(extension.remove(everyInService), sec::errSecSuccess);
  // Removing by query reports an empty match, while removeAll below succeeds with nothing left to
  // remove.
  EXPECT_EQ(extension.remove(everyInService), sec::errSecItemNotFound);
  EXPECT_EQ(extension.removeAll(), sec::errSecSuccess);
  EXPECT_EQ(passwordsFound(app), (Passwords{{"appOnly", "app's"}}));
}

TEST_F(KeychainAccessGroups, AnotherProcessWritesWhileThisOneReads) {
  constexpr std::size_t kWrites = 40;
  auto written = [](std::size_t i) {
    return password("written", "item" + std::to_string(i), std::to_string(i));
  };

  // The child inherits copies of both keychain objects and writes through the extension's, so the
  // two processes meet in the database.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The extension's process: keychain calls only, then out without this process's exit handlers.
    int failures = 0;
    // The comparison binds tighter than +=, so each failed add counts one. The total becomes the
    // exit status the parent checks.
    for (std::size_t i = 0; i < kWrites; ++i) failures += extension.add(written(i)) != sec::errSecSuccess;
    ::_exit(failures == 0 ? 0 : 1);
  }

  auto query = allPasswords();
  query.service = "written";
  std::size_t seen = 0;
  bool consistent = true;
  // Bounds the loop, so a writer that stalls or dies fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (consistent && seen < kWrites && std::chrono::steady_clock::now() < deadline) {
    std::vector<sec::KeychainItem> found;
    const sec::OSStatus status = app.copyMatching(query, &found);
    // Not found is acceptable before the first write lands. After that the count may grow or stay
    // but not shrink, since nothing deletes these items.
    consistent = (status == sec::errSecSuccess || status == sec::errSecItemNotFound) && found.size() >= seen;
    EXPECT_TRUE(consistent) << "status " << status << ", " << found.size() << " items after " << seen;
    // Results come oldest first, so position gives the expected content: index 3 must be account
    // "item3" with value "3". A gap or half-written item shows up here.
    for (std::size_t i = 0; consistent && i < found.size(); ++i) {
      consistent = found[i].account == "item" + std::to_string(i) &&
                   found[i].valueData == platform::dataFromString(std::to_string(i));
      EXPECT_TRUE(consistent) << "item " << i << " reads wrong";
    }
    seen = found.size();
  }
  // The reader stopped early, so the writer may still be running; killing it keeps waitpid from
  // blocking.
  if (seen < kWrites) ::kill(child, SIGKILL);
  int childStatus = 0;
  ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
  EXPECT_EQ(seen, kWrites);
  // A killed writer did not exit normally and fails here too, as does one that had a failed add.
  EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << "writer status " << childStatus;
}

}  // namespace
