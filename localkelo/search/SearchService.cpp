/*
 * Answers GET requests for searches, widget data, service data, callouts and downloads with
 * replies that the setters or the corpus supply beforehand. The constructor registers handlers
 * sharing one State, so a reply set later is seen by the requests that follow. On most paths a
 * request goes through State::refusal for token, scopes and parameters, then a lookup of the
 * seeded reply, then, where the path has them, a one-shot replacement and a script. One mutex
 * guards the required token and the replies; the State methods that use it lock it themselves and
 * must be entered without it.
 */
#include "localkelo/search/SearchService.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "localkelo/KeptLog.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyJSON.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchScript.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

constexpr const char* kTokenScheme = "Kelo-oauthtoken";
// A held stream looks for the end of the connection at this interval, so it can outlast a server
// stop by about this long.
constexpr auto kHeldStreamPoll = std::chrono::milliseconds(20);

// A request the endpoint refuses, or none.
using Refusal = std::optional<Response>;

// Names the first absent parameter in the order of `names`, so that order decides what the client
// is told. Presence is enough here: `accId=` with nothing after it passes, and a caller that needs
// a real value checks for it separately.
Refusal missingParameter(const std::map<std::string, std::string>& query,
                         const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (!query.contains(name))
      return ReplyJSON::response(400, {{"error", "missing parameter"}, {"parameter", name}});
  }
  return std::nullopt;
}

// Each service-data action's own keys; the last one names the piece the reply is seeded for.
const std::map<std::string, std::vector<std::string>>& serviceDataActionKeys() {
  // A list here must not be empty, because serviceData takes its last key with back(). For the
  // contact actions that key is `start`, so a reply seeded under "0" answers start=0 whatever the
  // limit.
  static const std::map<std::string, std::vector<std::string>> keys = {
      {"fetchMailFolderDetails", {"searchType", "accId"}}, {"fetchMailLabelDetails", {"searchType", "accId"}},
      {"fetchHelpaModuleDetails", {"portalId"}},           {"fetchUserAvailability", {"kuid"}},
      {"fetchPersonalContacts", {"limit", "start"}},       {"fetchOrgContacts", {"limit", "start"}},
  };
  return keys;
}

// What a callout request of one service must carry, and which of those name the seeded record.
struct CalloutKeys {
  // Each identifier must also be listed as required: callout() reads identifiers with query.at(),
  // which throws for a parameter that missingParameter did not check first.
  std::vector<std::string> required;
  // Their order is the order of the lookup key, and setCalloutReply has to be given its
  // identifiers in the same order. For quillos, msgId=7 and accId=3 give the key {"quillos", "7",
  // "3"}; accType must be present but does not choose the reply.
  std::vector<std::string> identifiers;
};

const std::map<std::string, CalloutKeys>& calloutKeys() {
  static const std::map<std::string, CalloutKeys> keys = {
      {"quillos", {{"msgId", "accId", "accType"}, {"msgId", "accId"}}},
      {"salix", {{"entityId", "salixMod"}, {"entityId", "salixMod"}}},
      {"lorra", {{"docId", "lorraId", "lorraCatId", "type"}, {"docId"}}},
      {"tribo", {{"streamId", "networkId"}, {"streamId"}}},
      {"helpa", {{"portalId", "id", "module"}, {"id", "module"}}},
      {"website", {{"aId", "portalId"}, {"aId"}}},
  };
  return keys;
}

// The mailing-campaign keys depend on the module; a module it does not know carries none.
CalloutKeys blastrCalloutKeys(const std::map<std::string, std::string>& query) {
  // The module picks the identifier but is not itself part of the lookup key: a contact with
  // emailid=5 is looked up as {"blastr", "5"}. With no keys at all the lookup uses {"blastr"}
  // alone, which matches a reply seeded with no identifiers.
  const auto module = query.find("module");
  if (module == query.end()) return {};
  if (module->second == "Contacts") return {{"emailid"}, {"emailid"}};
  if (module->second == "Lists") return {{"listKey"}, {"listKey"}};
  if (module->second == "Campaigns") return {{"campaignkey", "version", "campaigntype"}, {"campaignkey"}};
  return {};
}

// The token after the scheme word; HTTP drops the blank that follows the word when the token is empty.
std::optional<std::string> tokenOf(const RecordedRequest& request) {
  // None means no usable authorisation, which differs from an empty token. "Kelo-oauthtoken abc"
  // gives "abc", the bare scheme word gives an empty string, and "Bearer abc" gives none. The
  // comparison is case-sensitive and the blank is part of the prefix, so "Kelo-oauthtokenabc"
  // gives none too.
  const auto authorization = request.header("Authorization");
  if (!authorization) return std::nullopt;
  if (*authorization == kTokenScheme) return std::string();
  const std::string prefix = std::string(kTokenScheme) + " ";
  if (!authorization->starts_with(prefix)) return std::nullopt;
  return authorization->substr(prefix.size());
}

constexpr const char* kServicesParameter = "services_list";
constexpr const char* kSearchScope = "kelosearch.searchapi.READ";

// The scope that lets a token read each service's results; a service not listed needs none.
const std::map<std::string, std::string>& serviceScopes() {
  static const std::map<std::string, std::string> scopes = {
      {"personalContacts", "kelorolla.contactapi.READ"},
      {"staffa", "kelostaffa.employee.READ"},
      {"quillos", "keloquillo.search.READ"},
      {"jabbro", "KeloJabbro.Channels.READ"},
      {"vaulto", "Vaulto.files.ALL"},
      {"tribo", "kelocirclo.feedList.READ"},
      {"salix", "kelosalix.modules.search.READ"},
      {"helpa", "kelohelpa.tickets.READ"},
      {"buildr", "KeloBuildr.meta.READ"},
      {"chartr", "KeloChartr.search.READ"},
      {"lorra", "kelolorra.document.READ"},
      {"blastr", "KeloBlastr.campaign.READ"},
      {"rereverov", "kelosearch.rereverovsapi.READ"},
      {"ledgr", "KeloLedgr.invoices.READ"},
      {"billr", "KeloBillr.invoices.READ"},
  };
  return scopes;
}

// The first scope a search of `services` (a comma-separated list) needs that `granted` lacks.
std::optional<std::string> missingScope(const std::vector<std::string>& granted, std::string_view services) {
  // Scopes are compared as whole strings, so a granted scope does not cover another one that
  // resembles it.
  const auto lacks = [&granted](const std::string& scope) {
    return std::find(granted.begin(), granted.end(), scope) == granted.end();
  };
  // The general search scope comes first, so a token lacking both it and a service's scope is told
  // about the general one. It is needed even when the list of services is empty.
  if (lacks(kSearchScope)) return kSearchScope;
  while (!services.empty()) {
    // Walks the list without copying the rest of it. For "website,quillos" the first comma is at
    // 7: "website" has no entry and is passed over, then "quillos" is the whole remainder, find
    // gives npos, and keloquillo.search.READ is returned if it was not granted.
    const auto end = services.find(',');
    const auto scope = serviceScopes().find(std::string(services.substr(0, end)));
    if (scope != serviceScopes().end() && lacks(scope->second)) return scope->second;
    services = end == std::string_view::npos ? std::string_view() : services.substr(end + 1);
  }
  return std::nullopt;
}

}  // namespace

// What the handlers need after registration, held by shared pointer so that it lives as long as
// the last handler that captured it. The mutex covers the required token and the reply members;
// the corpus, the scripts, the logs and the token store are used without it. It is not recursive,
// so a method that locks it must not call another that does, such as refusal, seeded or
// replacedByNext, while still holding it.
struct SearchService::State {
  explicit State(const TokenStore& tokens) : tokens(tokens) {}

  // Kept by reference: the token store must outlive the handlers that share this state, not just
  // the SearchService.
  const TokenStore& tokens;
  std::mutex mutex;
  std::optional<std::string> requiredToken;
  std::optional<Response> searchReply;
  SearchCorpus corpus;
  SearchScript script;
  SearchScript serviceDataScript;
  SearchScript calloutScript;
  SearchScript widgetDataScript;
  SearchScript fileScript;
  SearchScript eventStreamScript;
  // Until a setter replaces them, related products and widget data answer 200 with empty content,
  // so a client can run without any seeding.
  Response relatedProductsReply =
      ReplyJSON::response(200, {{"service_name", "appsearch"}, {"result_objects", nlohmann::json::array()}});
  Response widgetDataReply = ReplyJSON::response(200, nlohmann::json::object());
  // By account.
  std::map<std::string, Response> accountWidgetData;
  // By account, then "fetchPersonalContacts" or "fetchOrgContacts": each contact's JSON object.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> accountContacts;
  // By action, then by identifier.
  std::map<std::string, std::map<std::string, Response>> serviceDataReplies;
  // By the search type followed by the record's identifiers.
  std::map<std::vector<std::string>, Response> calloutReplies;
  // By message, account, name and index.
  std::map<std::vector<std::string>, Response> attachmentReplies;
  // By file and network.
  std::map<std::vector<std::string>, Response> triboAttachmentReplies;
  // By organisation, object and intranet.
  std::map<std::vector<std::string>, Response> rereverovDocuments;
  // By ID alone, still wrapped in a vector so that file() can take this map through the same
  // member pointer type as the other downloads.
  std::map<std::vector<std::string>, Response> contactPhotoReplies;
  // By campaign key.
  std::map<std::vector<std::string>, Response> campaignPreviews;
  // One slot for each kind: setting a second reply before the first was used replaces it.
  // replacedByNext empties the slot when it hands the reply out.
  std::optional<Response> nextContactPhotoReply;
  std::optional<Response> nextCalloutReply;
  std::optional<Response> nextAttachmentReply;
  // What requests sent, kept newest first within each kind's bytes.
  KeptLog<Headers> contactPhotoHeaders{kKeptLogBytes,
                                       [](const Headers& headers) { return keptBytesOf(headers); }};
  KeptLog<std::string> calloutImageAuthorizations{kKeptLogBytes,
                                                  [](const std::string& text) { return keptBytesOf(text); }};

  enum class AppInfo { wanted, notWanted };

  // The endpoint's own parameters, besides the app's platform and package that every endpoint but
  // the warm-up wants.
  Refusal refusal(const RecordedRequest& request, const std::vector<std::string>& required,
                  AppInfo appInfo = AppInfo::wanted) {
    // The order of the checks is what a client sees when several things are wrong: token first
    // (401), then scopes (403), then platform and missing parameters (400). A search with a
    // revoked token and no parameters is therefore answered 401.
    const auto token = tokenOf(request);
    if (!token)
      return ReplyJSON::response(401,
                                 {{"error", "unauthorized"}, {"reason", "no Kelo-oauthtoken authorisation"}});
    {
      // The lock ends with this block, so the token store is asked without the state's mutex held.
      std::lock_guard lock(mutex);
      if (requiredToken && *token != *requiredToken) {
        return ReplyJSON::response(401, {{"error", "unauthorized"}, {"reason", "invalid token"}});
      }
    }
    if (tokens.isRevoked(*token))
      return ReplyJSON::response(401, {{"error", "unauthorized"}, {"reason", "revoked token"}});
    // From here on `required` is not looked at. Callers that pass notWanted give an empty list
    // and, if they need parameters, check them afterwards as file() does.
    if (appInfo == AppInfo::notWanted) return std::nullopt;
    const auto query = queryParameters(request);
    if (auto refused = insufficientScope(*token, query, required)) return refused;
    // An absent appPlatform passes this test on purpose of order: the check for missing parameters
    // below reports it as missing rather than unsupported.
    if (const auto platform = query.find("appPlatform");
        platform != query.end() && platform->second != "iOS") {
      return ReplyJSON::response(400, {{"error", "unsupported platform"}, {"parameter", "appPlatform"}});
    }
    auto withAppInfo = required;
    // Put in front so that a missing appPlatform or appPackage is reported before the endpoint's
    // own parameters.
    withAppInfo.insert(withAppInfo.begin(), {"appPlatform", "appPackage"});
    return missingParameter(query, withAppInfo);
  }

  // A search with a token the accounts server granted needs that grant's scopes; other tokens
  // are left to the checks above.
  Refusal insufficientScope(const std::string& token, const std::map<std::string, std::string>& query,
                            const std::vector<std::string>& required) const {
    // An endpoint counts as a search when services_list is among its required parameters; removing
    // that name from kSearchParameters would also switch off the scope check.
    if (std::find(required.begin(), required.end(), kServicesParameter) == required.end())
      return std::nullopt;
    const auto grant = tokens.grantOf(token);
    if (!grant) return std::nullopt;
    const auto services = query.find(kServicesParameter);
    // A missing services_list is treated as an empty list, so the general search scope is still
    // required here, and the absent parameter is reported later by refusal().
    const auto missing =
        missingScope(grant->scopes, services == query.end() ? std::string_view() : services->second);
    if (!missing) return std::nullopt;
    return ReplyJSON::response(403, {{"error", "insufficient_scope"}, {"scope", *missing}});
  }

  // A reply set for every search, or what the asking account's corpus holds.
  Response searchAnswer(const RecordedRequest& request) {
    {
      // A reply set for every search wins over the corpus, whatever the account. It is copied out
      // under the lock, and the lock is released before the corpus is searched.
      std::lock_guard lock(mutex);
      if (searchReply) return *searchReply;
    }
    const auto account = accountOf(request);
    if (account && corpus.hasAccount(*account)) return corpus.search(*account, queryParameters(request));
    return ReplyJSON::response(200, {{"results", nlohmann::json::object()}});
  }

  // Takes the reply as a member pointer and reads it under the lock, so the request gets a copy of
  // what is set at that moment and a setter cannot change it halfway.
  Response answer(const RecordedRequest& request, const std::vector<std::string>& required,
                  Response State::*reply) {
    if (auto refused = refusal(request, required)) return std::move(*refused);
    std::lock_guard lock(mutex);
    return this->*reply;
  }

  // The account the accounts server issued the request's token to; none for another token.
  std::optional<std::string> accountOf(const RecordedRequest& request) const {
    // None covers both a request without a usable token and a token without a grant. The caller
    // decides what that means: widgetData may refuse, while searchAnswer falls back to an empty
    // result.
    const auto token = tokenOf(request);
    const auto grant = token ? tokens.grantOf(*token) : std::nullopt;
    if (!grant) return std::nullopt;
    return grant->kuid;
  }

  Response widgetData(const RecordedRequest& request) {
    if (auto refused = refusal(request, {})) return std::move(*refused);
    const auto account = accountOf(request);
    std::lock_guard lock(mutex);
    // Seeding data for a single account changes the rule for all requests: before that everyone
    // gets the common reply, afterwards a token that belongs to no account is refused with 401. An
    // account without data of its own still gets the common reply.
    if (accountWidgetData.empty()) return widgetDataReply;
    if (!account)
      return ReplyJSON::response(401, {{"error", "unauthorized"}, {"reason", "token of no account"}});
    const auto own = accountWidgetData.find(*account);
    return own == accountWidgetData.end() ? widgetDataReply : own->second;
  }

  // A page of the account's own list; none when the account has no lists.
  std::optional<Response> accountContactsPage(const RecordedRequest& request, const std::string& action,
                                              const std::map<std::string, std::string>& query) {
    const auto account = accountOf(request);
    std::lock_guard lock(mutex);
    // An account whose lists were set to empty still counts as having lists and gets an empty
    // page. None, which sends serviceData on to its seeded replies, is for accounts that were
    // never given lists.
    const auto lists = account ? accountContacts.find(*account) : accountContacts.end();
    if (lists == accountContacts.end()) return std::nullopt;
    // Both parameters exist by now, because serviceData has checked the action's keys; at() would
    // throw otherwise. When neither is a number, `start` is the one reported.
    const auto start = wholeNumber(query.at("start"));
    const auto limit = wholeNumber(query.at("limit"));
    if (!start || !limit)
      return ReplyJSON::response(400, {{"error", "not a number"}, {"parameter", !start ? "start" : "limit"}});
    const auto& list = lists->second[action];
    std::string body = R"({"contacts":[)";
    // With start=2, limit=2 and five contacts this writes entries 2 and 3, with a comma before 3.
    // A start past the end gives an empty array. The entries are pasted in as they are, so each
    // must already be valid JSON text.
    for (auto index = *start; index < list.size() && index < *start + *limit; ++index) {
      if (index > *start) body += ",";
      body += list[index];
    }
    Response response;
    response.body = body + "]}";
    return response;
  }

  static std::optional<std::size_t> wholeNumber(const std::string& text) {
    // Nine digits at most keep stoul from throwing and the sum of start and limit from
    // overflowing: 999999999 twice is 1999999998, which fits even in 32 bits. Signs and blanks are
    // refused as well.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(text));
  }

  Response serviceData(const RecordedRequest& request) {
    if (auto refused = refusal(request, {"action"})) return std::move(*refused);
    const auto query = queryParameters(request);
    const auto& action = query.at("action");
    const auto keys = serviceDataActionKeys().find(action);
    if (keys == serviceDataActionKeys().end())
      return ReplyJSON::response(400, {{"error", "unknown action"}, {"parameter", "action"}});
    if (auto missing = missingParameter(query, keys->second)) return std::move(*missing);
    // A key can be present and still carry the placeholder for a null value; such a request is
    // answered 400 instead of being looked up as if the placeholder were an identifier.
    for (const auto& key : keys->second) {
      if (query.at(key) == kNullPlaceholder)
        return ReplyJSON::response(400, {{"error", "parameter without value"}, {"parameter", key}});
    }
    // The account's own contact lists come before the seeded replies. The call locks the mutex
    // itself, so it has to stay above the lock taken below.
    if (action == "fetchPersonalContacts" || action == "fetchOrgContacts") {
      if (auto page = accountContactsPage(request, action, query)) return std::move(*page);
    }
    std::lock_guard lock(mutex);
    const auto forAction = serviceDataReplies.find(action);
    if (forAction != serviceDataReplies.end()) {
      const auto reply = forAction->second.find(query.at(keys->second.back()));
      if (reply != forAction->second.end()) return reply->second;
    }
    return ReplyJSON::response(404, {{"error", "not found"}});
  }

  Response callout(const RecordedRequest& request) {
    if (auto refused = refusal(request, {"searchType"})) return std::move(*refused);
    const auto query = queryParameters(request);
    const auto& searchType = query.at("searchType");
    const auto known = calloutKeys().find(searchType);
    // A search type found in neither place gets no keys: nothing more is required of it, and it is
    // looked up by its type alone, giving 404 unless a reply was seeded that way.
    const auto keys = known != calloutKeys().end() ? known->second
                      : searchType == "blastr"     ? blastrCalloutKeys(query)
                                                   : CalloutKeys{};
    if (auto missing = missingParameter(query, keys.required)) return std::move(*missing);
    std::vector<std::string> key = {searchType};
    for (const auto& identifier : keys.identifiers) key.push_back(query.at(identifier));
    // seeded() has returned and released the mutex before replacedByNext locks it again.
    return replacedByNext(seeded(calloutReplies, key), &State::nextCalloutReply);
  }

  // A download: the authorisation and the parameters naming the file, no app parameters.
  Response file(const RecordedRequest& request, const std::vector<std::string>& required,
                const std::vector<std::string>& identifiers,
                std::map<std::vector<std::string>, Response> State::*replies) {
    // App parameters are not wanted here, so refusal() judges the token alone and the file's
    // parameters are checked below. As in callout(), the identifiers must be a subset of
    // `required`, in the order the setter builds its key.
    if (auto refused = refusal(request, {}, AppInfo::notWanted)) return std::move(*refused);
    const auto query = queryParameters(request);
    if (auto missing = missingParameter(query, required)) return std::move(*missing);
    std::vector<std::string> key;
    for (const auto& identifier : identifiers) key.push_back(query.at(identifier));
    return seeded(this->*replies, key);
  }

  // A scripted reply stands in only for one the client would otherwise get; a refusal stays.
  Response replacedByNext(Response reply, std::optional<Response> State::*next) {
    std::lock_guard lock(mutex);
    // A 404 may be replaced too, so a one-shot reply works without seeding the record first. With
    // a 400 or 401 the slot stays filled and waits for a later request that gets through.
    if (this->*next && (reply.status / 100 == 2 || reply.status == 404)) {
      reply = std::move(*(this->*next));
      (this->*next).reset();
    }
    return reply;
  }

  Response seeded(const std::map<std::vector<std::string>, Response>& replies,
                  const std::vector<std::string>& key) {
    std::lock_guard lock(mutex);
    const auto reply = replies.find(key);
    if (reply != replies.end()) return reply->second;
    return ReplyJSON::response(404, {{"error", "not found"}});
  }
};

namespace {

// Shared by the plain and the streaming search, so both refuse the same requests.
const std::vector<std::string> kSearchParameters = {kServicesParameter, "search_type", "is_scroll",
                                                    "no_of_results"};
const std::vector<std::string> kRelatedProductsParameters = {"is_ks", "no_of_results", "start",
                                                             "type",  "site_name",     "query"};

}  // namespace

// The handlers capture the shared state rather than `this`, so one that is still running or still
// registered after the service is gone has valid data to work on.
SearchService::SearchService(Server& server, const TokenStore& tokens)
    : server_(server), state_(std::make_shared<State>(tokens)) {
  server_.handle("GET", kSearchPath, [state = state_](const RecordedRequest& request) {
    // A refused search returns here and does not reach the script. On the paths where refusal
    // happens inside the State method, such as service data and callouts, the refusal passes
    // through the script as well.
    if (auto refused = state->refusal(request, kSearchParameters)) return std::move(*refused);
    return state->script.apply(state->searchAnswer(request));
  });
  server_.handle("GET", kRelatedProductsPath, [state = state_](const RecordedRequest& request) {
    return state->answer(request, kRelatedProductsParameters, &State::relatedProductsReply);
  });
  server_.handle("GET", kWarmupPath, [state = state_](const RecordedRequest& request) {
    if (auto refused = state->refusal(request, {}, State::AppInfo::notWanted)) return std::move(*refused);
    return ReplyJSON::response(200, {{"status", "warm"}});
  });
  server_.handle("GET", kWidgetDataPath,
                 [state = state_](const RecordedRequest& request) {
                   return state->widgetDataScript.apply(state->widgetData(request));
                 });
  server_.handle("GET", kServiceDataPath, [state = state_](const RecordedRequest& request) {
    return state->serviceDataScript.apply(state->serviceData(request));
  });
  server_.handle("GET", kCalloutPath, [state = state_](const RecordedRequest& request) {
    return state->calloutScript.apply(state->callout(request));
  });
  server_.handle("GET", kAttachmentPath, [state = state_](const RecordedRequest& request) {
    // The order is lookup, one-shot replacement, then script, so the script is applied to the
    // reply that was finally chosen.
    return state->fileScript.apply(state->replacedByNext(
        state->file(request, {"searchType", "msgId", "accId", "accType", "atName", "atIndex"},
                    {"msgId", "accId", "atName", "atIndex"}, &State::attachmentReplies),
        &State::nextAttachmentReply));
  });
  server_.handle("GET", kTriboAttachmentPath, [state = state_](const RecordedRequest& request) {
    return state->fileScript.apply(
        state->file(request, {"fileId", "scopeID"}, {"fileId", "scopeID"}, &State::triboAttachmentReplies));
  });
  server_.handle("GET", kRereverovFilePath, [state = state_](const RecordedRequest& request) {
    // file() checks the token again, but without this first check a request with a bad token and
    // an unknown action would be answered 400 instead of 401.
    if (auto refused = state->refusal(request, {}, State::AppInfo::notWanted)) return std::move(*refused);
    const auto query = queryParameters(request);
    // A missing action is let through, since file() requires it and names it as missing.
    if (const auto action = query.find("action");
        action != query.end() && action->second != "getFileFromStore")
      return ReplyJSON::response(400, {{"error", "unknown action"}, {"parameter", "action"}});
    return state->fileScript.apply(
        state->file(request, {"action", "ksoid", "object_id", "field_name", "rereverov_id"},
                    {"ksoid", "object_id", "rereverov_id"}, &State::rereverovDocuments));
  });
  server_.handle("GET", kContactPhotoPath, [state = state_](const RecordedRequest& request) {
    // Logged before any check, so the headers of refused requests are recorded too.
    state->contactPhotoHeaders.append(request.headers);
    return state->replacedByNext(state->file(request, {"ID"}, {"ID"}, &State::contactPhotoReplies),
                                 &State::nextContactPhotoReply);
  });
  server_.handle("GET", kCampaignPreviewPath, [state = state_](const RecordedRequest& request) {
    // Looked up directly, without refusal(). A request without `key` is looked up under an empty
    // string.
    return state->seeded(state->campaignPreviews, {request.queryItem("key").value_or("")});
  });
  // Gives the streaming path a handler from the start, with a default stream, so it is served
  // before anyone sets one.
  setEventStream({});
}

SearchService::~SearchService() {
  // The seeding holds this service: a request that comes after must not run it.
  server_.prepareBeforeNextRequest({});
  // The state can outlive this object through the handlers, so its destruction cannot be relied on
  // to stop the scripts at this point. A script added to State needs its own stop here.
  state_->script.stop();
  state_->serviceDataScript.stop();
  state_->calloutScript.stop();
  state_->widgetDataScript.stop();
  state_->fileScript.stop();
  state_->eventStreamScript.stop();
}

void SearchService::seedBeforeNextRequest(std::function<void(SearchService&)> seeding) {
  server_.prepareBeforeNextRequest([this, seeding = std::move(seeding)] { seeding(*this); });
}

// The reference points into the shared state and should not be kept beyond this service. The
// state's mutex is not taken, here or when searchAnswer uses the corpus.
SearchCorpus& SearchService::corpus() { return state_->corpus; }

SearchScript& SearchService::searchScript() { return state_->script; }

SearchScript& SearchService::serviceDataScript() { return state_->serviceDataScript; }

SearchScript& SearchService::calloutScript() { return state_->calloutScript; }

SearchScript& SearchService::fileScript() { return state_->fileScript; }

SearchScript& SearchService::widgetDataScript() { return state_->widgetDataScript; }

SearchScript& SearchService::eventStreamScript() { return state_->eventStreamScript; }

// The token must match exactly and is still subject to the revocation check. An empty one matches
// a request that sends the scheme word alone.
void SearchService::requireToken(std::string token) {
  std::lock_guard lock(state_->mutex);
  state_->requiredToken = std::move(token);
}

void SearchService::setSearchReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->searchReply = std::move(reply);
}

void SearchService::setRelatedProductsReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->relatedProductsReply = std::move(reply);
}

void SearchService::setWidgetDataReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->widgetDataReply = std::move(reply);
}

// The first call also starts refusing widget data to tokens without an account; see
// State::widgetData.
void SearchService::setAccountWidgetData(const std::string& kuid, Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->accountWidgetData[kuid] = std::move(reply);
}

void SearchService::setAccountContacts(const std::string& kuid, std::vector<std::string> personalContacts,
                                       std::vector<std::string> organisationContacts) {
  std::lock_guard lock(state_->mutex);
  auto& lists = state_->accountContacts[kuid];
  // The keys are the action names themselves, because accountContactsPage looks the list up by the
  // request's action. Both lists are replaced together.
  lists["fetchPersonalContacts"] = std::move(personalContacts);
  lists["fetchOrgContacts"] = std::move(organisationContacts);
}

void SearchService::setServiceDataReply(const std::string& action, const std::string& identifier,
                                        Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->serviceDataReplies[action][identifier] = std::move(reply);
}

void SearchService::setCalloutReply(const std::string& searchType,
                                    const std::vector<std::string>& identifiers, Response reply) {
  // Has to build the same key as State::callout: the search type first, then the identifiers in
  // the order of the callout tables. A different order is not detected and simply ends in 404.
  std::vector<std::string> key = {searchType};
  key.insert(key.end(), identifiers.begin(), identifiers.end());
  std::lock_guard lock(state_->mutex);
  state_->calloutReplies[key] = std::move(reply);
}

void SearchService::setAttachmentReply(const std::string& msgId, const std::string& accId,
                                       const std::string& atName, const std::string& atIndex,
                                       Response reply) {
  std::lock_guard lock(state_->mutex);
  // The order must match the identifier list that the attachment handler passes to file(). The
  // request also has to carry searchType and accType, but they do not select the reply.
  state_->attachmentReplies[{msgId, accId, atName, atIndex}] = std::move(reply);
}

void SearchService::setTriboAttachmentReply(const std::string& fileId, const std::string& scopeID,
                                            Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->triboAttachmentReplies[{fileId, scopeID}] = std::move(reply);
}

void SearchService::setRereverovDocument(const std::string& ksoid, const std::string& objectID,
                                         const std::string& rereverovID, Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->rereverovDocuments[{ksoid, objectID, rereverovID}] = std::move(reply);
}

void SearchService::setContactPhotoReply(const std::string& id, Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->contactPhotoReplies[{id}] = std::move(reply);
}

void SearchService::setCampaignPreview(const std::string& key, Response page) {
  std::lock_guard lock(state_->mutex);
  state_->campaignPreviews[{key}] = std::move(page);
}

void SearchService::setNextCalloutReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->nextCalloutReply = std::move(reply);
}

void SearchService::setNextAttachmentReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->nextAttachmentReply = std::move(reply);
}

void SearchService::setNextContactPhotoReply(Response reply) {
  std::lock_guard lock(state_->mutex);
  state_->nextContactPhotoReply = std::move(reply);
}

std::vector<SearchService::Headers> SearchService::contactPhotoRequestHeaders() const {
  return state_->contactPhotoHeaders.entries();
}

void SearchService::setCalloutImage(const std::string& path, Response reply) {
  // Adds a handler for this path with its own copy of the reply. The reply is captured as a
  // constant and copied out on each request, so the same image can be fetched repeatedly and needs
  // no lock.
  server_.handle("GET", path, [state = state_, reply = std::move(reply)](const RecordedRequest& request) {
    // Recorded before the check, with an empty string for a request without the header, so refused
    // requests appear in the log too.
    state->calloutImageAuthorizations.append(request.header("Authorization").value_or(""));
    if (auto refused = state->refusal(request, {}, State::AppInfo::notWanted)) return std::move(*refused);
    return reply;
  });
}

std::vector<std::string> SearchService::calloutImageAuthorizations() const {
  return state_->calloutImageAuthorizations.entries();
}

// The chunks and the ending are captured by the handler and do not change afterwards; a different
// stream needs another call. Unlike setEventStreamReply, this path does not use eventStreamScript.
void SearchService::setEventStream(EventStream stream) {
  server_.handleStream(
      "GET", kStreamingSearchPath, "text/event-stream",
      [state = state_, stream = std::move(stream)](const RecordedRequest& request, StreamWriter& writer) {
        // A stream's status is out before its body: a refused request can only be cut off.
        if (auto refused = state->refusal(request, kSearchParameters)) {
          throw std::runtime_error("refused: " + refused->body);
        }
        for (const auto& chunk : stream.chunks) {
          // A failed write means nobody can receive the rest, so the scripted ending is skipped as
          // well.
          if (!writer.write(chunk)) return;
        }
        // The cut comes after all chunks were written. An ending that is neither cutOff nor
        // heldOpen just returns, which finishes the stream normally.
        if (stream.ending == EventStream::Ending::cutOff)
          throw std::runtime_error("stream cut off as scripted");
        if (stream.ending == EventStream::Ending::heldOpen) {
          // An empty write sends nothing and fails once the server stops.
          while (writer.write({})) std::this_thread::sleep_for(kHeldStreamPoll);
        }
      });
}

// Answers the streaming path with an ordinary reply, so a refusal can carry its own status and
// body, which the stream handler cannot send. The refusal and the set reply both go through the
// script.
void SearchService::setEventStreamReply(Response reply) {
  server_.handle("GET", kStreamingSearchPath,
                 [state = state_, reply = std::move(reply)](const RecordedRequest& request) {
                   auto refused = state->refusal(request, kSearchParameters);
                   return state->eventStreamScript.apply(refused ? std::move(*refused) : reply);
                 });
}

std::map<std::string, std::string> SearchService::queryParameters(const RecordedRequest& request) {
  std::map<std::string, std::string> parameters;
  std::string_view rest = request.query;
  while (!rest.empty()) {
    const auto end = rest.find('&');
    std::string item(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Plus signs become blanks before percent-decoding, so an encoded plus survives: "a%2Bb+c"
    // gives "a+b c". Splitting at & and = also comes before decoding, which keeps encoded
    // separators inside a value.
    for (auto& c : item) {
      if (c == '+') c = ' ';
    }
    // The first equals sign splits the item: "a=b=c" gives the value "b=c". An item without one is
    // a name with an empty value.
    const auto equals = item.find('=');
    const auto name = platform::PercentEncoding::decodeBytes(std::string_view(item).substr(0, equals));
    const auto value =
        equals == std::string::npos
            ? std::optional<std::string>(std::string())
            : platform::PercentEncoding::decodeBytes(std::string_view(item).substr(equals + 1));
    // An item that cannot be decoded is dropped, so a required parameter of that kind is reported
    // as missing. For a repeated name the first value stays, because emplace does not overwrite.
    if (name && value) parameters.emplace(*name, *value);
  }
  return parameters;
}

std::vector<nlohmann::json> SearchService::searchFilters() const {
  std::vector<nlohmann::json> sent;
  // Works from the server's recorded requests, plain and streaming searches alike, and keeps their
  // order. A search without filters adds a null, so the positions still line up with the searches
  // sent.
  for (const auto& request : server_.requests()) {
    if (request.path != kSearchPath && request.path != kStreamingSearchPath) continue;
    const auto parameters = queryParameters(request);
    const auto filters = parameters.find("filters");
    sent.push_back(filters == parameters.end() ? nlohmann::json()
                                               : platform::BoundedJSON::parse(filters->second));
  }
  return sent;
}

}  // namespace localkelo
