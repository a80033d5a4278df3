#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "deviceshell/CommandRunner.h"
#include "deviceshell/ShellCommand.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyHolds.h"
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

TEST_F(SearchServerCommand, NeedsTheShellsOwnSearchServer) {
  runner.setSearchScript(nullptr);
  const auto result = run("search-server hold");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "the app reaches a search server the shell does not run");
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

}  // namespace
