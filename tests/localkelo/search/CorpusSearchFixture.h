/*
 * Lets search tests query the local search server as either of two sample accounts and read the
 * answer as a status and parsed JSON. The constructor grants the tokens, so a test can search
 * right away. send() returns an empty slot at once and the answer fills it later, which allows
 * several requests to be under way together; search() is the same call followed by a wait.
 * counts() then reduces an answer to the number of records per key.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo::corpustest {

using nlohmann::json;

inline constexpr const char* kAccount = "1001";
inline constexpr const char* kTopic = "zephyr";  // a word the generator never draws by itself

// Both tokens are granted this whole list, so the two accounts never differ in scope.
inline const std::vector<std::string> kScopes = {"kelosearch.searchapi.READ", "keloquillo.search.READ",
                                                 "kelohelpa.tickets.READ",    "kelocirclo.feedList.READ",
                                                 "kelorolla.contactapi.READ", "kelosalix.modules.search.READ",
                                                 "KeloJabbro.Channels.READ",  "KeloLedgr.invoices.READ"};

struct CorpusExchange {
  int status = 0;
  json body;
};

// Searches as the app sends them, with tokens the accounts server granted to the two sample
// accounts: "asha" to kAccount, "ravi" to 1002.
class CorpusSearchFixture : public testsupport::LocalKeloFixture {
 protected:
  CorpusSearchFixture() {
    for (const auto& [kuid, token] :
         std::map<std::string, std::string>{{kAccount, "asha"}, {"1002", "ravi"}}) {
      // The tokens last 600,000 milliseconds, ten minutes, counted from the fixture's clock at
      // construction. A test that moves the clock further needs tokens of its own.
      kelo.accountsService().tokens().addAccessToken(
          {kuid, token, clock->nowMilliseconds() + 600'000, kScopes});
    }
  }

  // The search (or another request of the search server, at `path`) goes out at once; its answer
  // lands in the result when it comes.
  std::shared_ptr<std::optional<CorpusExchange>> send(const std::map<std::string, std::string>& parameters,
                                                      const std::string& token = "asha",
                                                      const std::string& path = SearchService::kSearchPath) {
    std::map<std::string, std::string> all = {{"services_list", "tribo"}, {"search_type", "all"},
                                              {"is_scroll", "false"},     {"no_of_results", "25"},
                                              {"appPlatform", "iOS"},     {"appPackage", "com.kelo.app"},
                                              {"query", kTopic}};
    // A parameter given by the test replaces the default of the same name. A default cannot be
    // left out this way, only sent with an empty value.
    for (const auto& [name, value] : parameters) all[name] = value;
    std::string target = path + "?";
    // The map yields the names in sorted order, so equal parameters give an equal target. In the
    // values everything but letters and digits is encoded, "com.kelo.app" becoming
    // "com%2Ekelo%2Eapp", so an "&" in a query cannot split it. Names go out as they are.
    for (const auto& [name, value] : all) {
      target += name + "=" +
                platform::PercentEncoding::encode(value, platform::CharacterSet::alphanumerics()) + "&";
    }
    // Drops the last "&". The defaults ensure that there is one.
    target.pop_back();
    platform::net::URLRequest request(urlFor(kelo.search(), target));
    request.setValue("Kelo-oauthtoken " + token, "Authorization");
    auto exchange = std::make_shared<std::optional<CorpusExchange>>();
    session
        ->dataTask(request,
                   [exchange](auto data, auto response, auto) {
                     CorpusExchange received;
                     if (response) received.status = response->statusCode();
                     if (data) received.body = json::parse(platform::stringFromData(*data), nullptr, false);
                     *exchange = received;
                   })
        ->resume();
    return exchange;
  }

  CorpusExchange search(const std::map<std::string, std::string>& parameters,
                        const std::string& token = "asha",
                        const std::string& path = SearchService::kSearchPath) {
    const auto exchange = send(parameters, token, path);
    // A wait that ends without an answer is recorded as a failure, and the caller gets status 0
    // with a null body.
    EXPECT_TRUE(pumpUntil([&] { return exchange->has_value(); }));
    return exchange->value_or(CorpusExchange{});
  }

  // Each reply key with the number of records under it.
  static std::map<std::string, std::size_t> counts(const CorpusExchange& exchange) {
    // Needs an answer that has "results", both at the top and in each block: operator[] on
    // constant JSON does not allow for a missing key. Check the status first when a search may be
    // refused.
    std::map<std::string, std::size_t> counts;
    for (const auto& [key, block] : exchange.body["results"].items()) counts[key] = block["results"].size();
    return counts;
  }

  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

}  // namespace localkelo::corpustest
