#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/CommandRunner.h"
#include "deviceshell/ShellCommand.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/SampleAccounts.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/support/LocalKeloFixture.h"

using deviceshell::ShellCommand;

namespace {

constexpr const char* kCallout =
    "/api/v1/callout?searchType=lorra&docId=7&lorraId=1&lorraCatId=2&type=0&appPlatform=iOS&"
    "appPackage=com.kelo.app";
constexpr const char* kSearch =
    "/api/v1/search?services_list=tribo&search_type=all&is_scroll=false&no_of_results=25&appPlatform=iOS&"
    "appPackage=com.kelo.app";

// The shell's commands on its own search server, with the app's searches as a URL session sends them.
class SearchServerCommand : public testsupport::LocalKeloFixture {
 protected:
  SearchServerCommand() {
    runner.setSearchScript(&kelo.searchService().searchScript());
    runner.setCalloutScript(&kelo.searchService().calloutScript());
  }

  platform::ui::ActionResult run(const std::string& line) {
    std::string error;
    const auto command = ShellCommand::parse(line, error);
    EXPECT_TRUE(command) << error;
    return command ? runner.run(*command) : platform::ui::ActionResult::failure(error);
  }

  // The status the search (or callout, or request to another server) is answered with, once it is.
  std::shared_ptr<std::optional<int>> search(const char* path = kSearch) { return ask(kelo.search(), path); }
  std::shared_ptr<std::optional<int>> ask(localkelo::Server& server, const char* path) {
    platform::net::URLRequest request(urlFor(server, path));
    request.setValue("Kelo-oauthtoken token", "Authorization");
    auto status = std::make_shared<std::optional<int>>();
    session
        ->dataTask(request, [status](auto, auto response, auto) { *status = response ? response->statusCode() : 0; })
        ->resume();
    return status;
  }

  deviceshell::CommandRunner runner{*clock, nullptr};
  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

TEST_F(SearchServerCommand, FailsTheNextSearchWithTheStatusOnly) {
  ASSERT_TRUE(run("search-server fail 404"));
  const auto failed = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*failed, 404);
  const auto next = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*next, 200);
}

TEST_F(SearchServerCommand, FailsTheNextCalloutOnlyWhenToldSo) {
  ASSERT_TRUE(run("search-server callout fail 503"));
  const auto searched = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*searched, 200) << "searches go on";
  const auto failed = search(kCallout);
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*failed, 503);
  const auto next = search(kCallout);
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*next, 404) << "as seeded: nothing";
}

// A held reply is work the shell waits on by choice: the commands after it go on, and a later
// search is answered first.
TEST_F(SearchServerCommand, AHeldSearchLetsCommandsGoOnUntilReleased) {
  ASSERT_TRUE(run("search-server hold"));
  const auto held = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(kelo.searchService().searchScript().heldCount(), 1u);
  const auto later = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*later, 200);
  EXPECT_FALSE(held->has_value());
  ASSERT_TRUE(run("search-server release"));
  EXPECT_EQ(*held, 200) << "released, and the command waits for it";
  const auto refused = run("search-server release");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(), "the search server holds no reply");
}

// A held reply cut short reaches its client as a connection lost, never as an answer, and nothing
// stays held; the holds not yet taken stay armed.
TEST_F(SearchServerCommand, AHeldReplyCutShortReachesItsClientAsNoAnswer) {
  ASSERT_TRUE(run("search-server hold"));
  ASSERT_TRUE(run("search-server hold"));
  const auto cut = search();
  ASSERT_TRUE(run("wait"));
  kelo.searchService().searchScript().cutHeld();
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*cut, 0) << "no response";
  EXPECT_EQ(kelo.searchService().searchScript().heldCount(), 0u);
  const auto next = search();
  ASSERT_TRUE(run("wait"));
  EXPECT_FALSE(next->has_value()) << "the second hold takes it";
  ASSERT_TRUE(run("search-server release"));
  EXPECT_EQ(*next, 200);
}

// The accounts server holds the reply to the next request whose path holds the part asked, not to
// one before it or beside it; the shell goes on meanwhile and a release sends it.
TEST_F(SearchServerCommand, TheAccountsServerHoldsTheReplyOfAPathUntilReleased) {
  runner.setAccountsHolds(&kelo.accounts().replyHolds());
  ASSERT_TRUE(run("accounts-server hold /health"));
  const auto beside = ask(kelo.accounts(), "/no/such/path");
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*beside, 404) << "its path does not hold the part";
  const auto held = ask(kelo.accounts(), "/health");
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(kelo.accounts().replyHolds().heldCount(), 1u);
  EXPECT_FALSE(held->has_value());
  const auto next = ask(kelo.accounts(), "/health");
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*next, 200) << "one hold, one reply";
  ASSERT_TRUE(run("accounts-server release"));
  EXPECT_EQ(*held, 200);
  const auto refused = run("accounts-server release");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(), "the accounts server holds no reply");
  runner.setAccountsHolds(nullptr);
  EXPECT_EQ(run("accounts-server hold /health").failureReason(),
            "the app reaches an accounts server the shell does not run");
}

// A guess at a path that no request holds is said at the release, and armed no longer: a later
// request whose path holds it is answered at once.
TEST_F(SearchServerCommand, AHoldThatCaughtNoRequestIsNamedAtTheReleaseAndDropped) {
  runner.setAccountsHolds(&kelo.accounts().replyHolds());
  ASSERT_TRUE(run("accounts-server hold session"));
  ASSERT_TRUE(run("accounts-server hold /nowhere"));
  const auto asked = ask(kelo.accounts(), "/health");
  ASSERT_TRUE(run("wait"));
  ASSERT_EQ(*asked, 200);

  const auto refused = run("accounts-server release");

  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(),
            "the accounts server holds no reply: no request's path contained \"session\", \"/nowhere\" since "
            "the hold, which is dropped");
  const auto later = ask(kelo.accounts(), "/no/session");
  ASSERT_TRUE(run("wait"));
  EXPECT_EQ(*later, 404) << "answered, not held";
  EXPECT_EQ(kelo.accounts().replyHolds().heldCount(), 0u);
  EXPECT_EQ(run("accounts-server release").failureReason(), "the accounts server holds no reply");
}

TEST_F(SearchServerCommand, NeedsTheShellsOwnSearchServer) {
  runner.setSearchScript(nullptr);
  const auto result = run("search-server hold");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "the app reaches a search server the shell does not run");
}

// The accounts server's controls, as the shell's commands reach them, on the sample accounts.
class AccountsServerCommand : public SearchServerCommand {
 protected:
  AccountsServerCommand() { localkelo::SampleAccounts::seed(kelo.accountsService()); }

  // The names of the account's sessions, a long one by its length.
  static std::vector<std::string> sessionNames(localkelo::AccountsService& accounts,
                                               const std::string& kuid) {
    std::vector<std::string> names;
    for (const auto& session : accounts.sessions().sessionsOf(kuid)) {
      const auto details = nlohmann::json::parse(session.details, nullptr, false);
      auto name = details.value("/device_info/device_name"_json_pointer, std::string("?"));
      names.push_back(name.size() > 100 ? std::to_string(name.size()) + " characters" : std::move(name));
    }
    return names;
  }
};

// The samples count on from the largest KUID that is a number, however long it is, and stop at the
// largest the app reads, with words.
TEST_F(AccountsServerCommand, SampleAccountsCountOnFromEveryNumericKuidAndStopAtTheLast) {
  auto& accounts = kelo.accountsService().accounts();
  accounts.add({"999999998", "edge@kelo.test", {"Edge", "Case", "Edge Case", 2, "IN", "en", "UTC"}, {}, {}});

  ASSERT_TRUE(run("accounts-server sample-accounts 3"));
  for (const auto* kuid : {"999999999", "1000000000", "1000000001"}) {
    EXPECT_TRUE(accounts.account(kuid)) << kuid;
  }
  EXPECT_EQ(accounts.kuids().size(), 3u + 1u + 3u);

  accounts.add(
      {"999999999999999998", "last@kelo.test", {"Last", "Case", "Last Case", 2, "IN", "en", "UTC"}, {}, {}});
  const auto refused = run("accounts-server sample-accounts 2");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(),
            "the accounts server did not add sample accounts: No KUID up to 999999999999999999 is left for 2 "
            "sample accounts");
  EXPECT_EQ(accounts.kuids().size(), 8u) << "none of them added";
  ASSERT_TRUE(run("accounts-server sample-accounts 1"));
  EXPECT_TRUE(accounts.account("999999999999999999"));
}

// The sign-in page signs the named account in at its next opening, ahead of the turns, which then
// go on as before; an account the server does not know is refused in its words, and queues nothing.
TEST_F(AccountsServerCommand, NextSignInPutsTheAccountAheadOfTheTurns) {
  auto& signIns = kelo.accountsService().signIns();
  const auto accounts = kelo.accountsService().accounts().kuids();
  ASSERT_TRUE(run("accounts-server next-sign-in 1003"));
  const auto refused = run("accounts-server next-sign-in 4242");

  EXPECT_EQ(signIns.nextAccount(accounts), "1003");
  EXPECT_EQ(signIns.nextAccount(accounts), "1001");
  EXPECT_EQ(signIns.nextAccount(accounts), "1002");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(), "the accounts server did not sign 4242 in next: No such account");
}

// A policy the launch sync could not send within the depth a phone reads is refused when set, and
// the one set before stays.
TEST_F(AccountsServerCommand, APolicyTheLaunchSyncCannotSendIsRefusedWhenSet) {
  ASSERT_TRUE(run(R"(accounts-server password-policy 1001 {"min_length": 8})"));
  std::string deep = "{\"a\":";
  for (int level = 0; level < 124; ++level) deep += "[";
  deep += "1" + std::string(124, ']') + "}";

  const auto refused = run("accounts-server password-policy 1001 " + deep);

  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failureReason(),
            "the accounts server did not set the password policy of 1001: The launch sync cannot send this "
            "\"password_policy\": the launch sync's reply around it would nest deeper than 128 levels");
  EXPECT_EQ(kelo.accountsService().deviceState().security("1001").passwordPolicy, R"({"min_length":8})");
}

// What the server keeps for its next run stays within the bound that run reads it with: the change
// that would take it past is refused in words and leaves nothing of itself; the next run reads the
// rest. A bound of 128 KiB in place of the servers' 16 MiB keeps the texts small.
TEST_F(AccountsServerCommand, AChangePastWhatTheNextRunReadsIsRefusedAndTheRestIsKept) {
  constexpr std::size_t kBound = 128 * 1024;
  const auto folder = device.path() / "KeloServers";
  const std::string name(70'000, 'x');
  {
    const localkelo::KeptServerState kept(kelo, folder, kBound);
    ASSERT_TRUE(run("accounts-server add-session 1002 " + name));

    const auto refused = run("accounts-server add-session 1002 " + name);

    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.failureReason(),
        "the accounts server did not add a session to 1002: The accounts server keeps at most 131072 bytes "
        "for its next run, and this would take it past that");
    ASSERT_TRUE(run("accounts-server add-session 1002 Desk"));
    EXPECT_EQ(sessionNames(kelo.accountsService(), "1002"),
              (std::vector<std::string>{"70000 characters", "Desk"}));
  }
  EXPECT_LE(std::filesystem::file_size(folder / localkelo::KeptServerState::kAccountsFile), kBound);
  localkelo::LocalKelo next;
  const localkelo::KeptServerState kept(next, folder, kBound);
  EXPECT_TRUE(kept.unreadable().empty()) << kept.unreadable().front();
  EXPECT_EQ(sessionNames(next.accountsService(), "1002"),
            (std::vector<std::string>{"70000 characters", "Desk"}));
}

}  // namespace
