/*
 * Keeps the host's settings and works out which OAuth scopes to ask for. The server host, adapter
 * and property list name belong to each object and are guarded by its own mutex, while the enabled
 * services are shared by the whole process under a separate one. The scopes are not stored: each
 * call derives them from the current services, a fixed table and the device's language.
 */
#include "search_client/Config/SearchClientKitConfig.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "platform/foundation/Locale.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Config/ServicesScopesConstants.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSClientAuthAdapter.h"

namespace searchclient {
namespace {

using ScopeList = ServicesScopesConstants::ScopeList;

struct EnabledServices {
  std::mutex mutex;
  std::vector<std::string> services;
};

// A function-local static is built on first use, once even with several threads, so the list is
// ready however early it is asked for.
EnabledServices& enabledServices() {
  static EnabledServices state;
  return state;
}

// Holds the address of the function that gives the scopes, so the list is fetched only for a
// service that is enabled.
struct ServiceScopes {
  std::string_view serviceKey;
  const ScopeList& (*scopes)();
  bool offeredInChinaDC;
};

const std::array<ServiceScopes, 15>& serviceScopes() {
  using S = ServicesScopesConstants;
  using K = KSClientServiceNameConstants;
  // The array size must match the number of rows: a larger one would add rows whose scopes
  // function is null. "documents" and "website" have no row and so add no scopes.
  static const std::array<ServiceScopes, 15> table = {{
      {K::Quillo, &S::QUILLO_SCOPES, true},
      {K::Jabbro, &S::JABBRO_SCOPES, true},
      {K::Rolla, &S::ROLLA_SCOPES, true},
      {K::Staffa, &S::STAFFA_SCOPES, true},
      {K::Tribo, &S::TRIBO_SCOPES, true},
      {K::Salix, &S::SALIX_SCOPES, true},
      {K::Helpa, &S::HELPA_SCOPES, true},
      {K::Lorra, &S::LORRA_SCOPES, true},
      {K::Buildr, &S::BUILDR_SCOPES, true},
      {K::Chartr, &S::CHARTR_SCOPES, true},
      {K::Ledgr, &S::LEDGR_SCOPES, false},
      {K::Billr, &S::BILLR_SCOPES, false},
      {K::Blastr, &S::BLASTR_SCOPES, true},
      {K::Rereverov, &S::REREVEROV_SCOPES, true},
      {K::Vaulto, &S::VAULTO_SCOPES, true},
  }};
  return table;
}

template <std::size_t Capacity, typename Read>
std::string localeComponent(const std::string& identifier, Read read) {
  std::array<char, Capacity> buffer{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      read(identifier.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()), &status);
  // When the text exactly fills the buffer, ICU leaves out the terminator and reports only a
  // warning, which U_FAILURE does not catch. The empty answer then matches neither "CN" nor "zh".
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

SearchClientKitConfig::SearchClientKitConfig()
    : searchServerHost_(APIRequestParamConstants::SearchAPI::ApiHost) {}

// Returns a copy made under the lock, so a later change of host cannot alter what the caller
// holds.
std::string SearchClientKitConfig::searchServerHost() const {
  std::lock_guard lock(mutex_);
  return searchServerHost_;
}

void SearchClientKitConfig::setSearchServerHost(std::string host) {
  std::lock_guard lock(mutex_);
  searchServerHost_ = std::move(host);
}

// The copied pointer shares ownership, so the adapter stays alive for the caller even if the host
// replaces it meanwhile.
std::shared_ptr<KSClientAuthAdapter> SearchClientKitConfig::authAdapter() const {
  std::lock_guard lock(mutex_);
  return authAdapter_;
}

void SearchClientKitConfig::setAuthAdapter(std::shared_ptr<KSClientAuthAdapter> adapter) {
  std::lock_guard lock(mutex_);
  authAdapter_ = std::move(adapter);
}

std::string SearchClientKitConfig::ksClientConfigPListFile() const {
  std::lock_guard lock(mutex_);
  return ksClientConfigPListFile_;
}

void SearchClientKitConfig::setKsClientConfigPListFile(std::string fileName) {
  std::lock_guard lock(mutex_);
  ksClientConfigPListFile_ = std::move(fileName);
}

void SearchClientKitConfig::setEnabledServices(const std::vector<std::string>& services) {
  // A bad list from the host must not take the host process down: it is refused instead.
  if (services.empty()) {
    SearchClientKitLogger::severeLog("There must be atleast one service configured");
    return;
  }
  // A set drops repeats: "ledgr", "salix", "ledgr" leaves 2 of 3, so the list is refused.
  if (std::set<std::string>(services.begin(), services.end()).size() < services.size()) {
    SearchClientKitLogger::severeLog("Duplicate service found while setting enabled services");
    return;
  }
  auto& state = enabledServices();
  std::lock_guard lock(state.mutex);
  state.services = services;
}

std::vector<std::string> SearchClientKitConfig::getEnabledServices() {
  auto& state = enabledServices();
  std::lock_guard lock(state.mutex);
  return state.services;
}

void SearchClientKitConfig::resetEnabledServices() {
  auto& state = enabledServices();
  std::lock_guard lock(state.mutex);
  state.services.clear();
}

std::vector<std::string> SearchClientKitConfig::getRequiredOAuthScopes() {
  // Works on a copy, so the lock is not held while logging or reading the locale, and a change
  // made meanwhile does not affect this answer.
  const auto services = getEnabledServices();
  if (services.empty()) SearchClientKitLogger::severeLog("There must be atleast one service configured");
  const auto& search = ServicesScopesConstants::SEARCH_SCOPES();
  // Starting from the search scopes keeps them in every answer; the set removes scopes shared
  // between services and gives the sorted order.
  std::set<std::string> scopes(search.begin(), search.end());
  // Read once before the loop so that the whole list is judged by the same answer.
  const bool chinaDC = isChinaDC();
  for (const auto& service : services) {
    const auto& table = serviceScopes();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const auto& entry) { return entry.serviceKey == service; });
    if (row == table.end()) {
      SearchClientKitLogger::debugLog("No such service configured, or no scope needed for the service: " +
                                      service);
      continue;
    }
    // Leaves out the scopes of "ledgr" and "billr" without a log line; both stay in the enabled
    // list.
    if (chinaDC && !row->offeredInChinaDC) continue;
    const auto& list = row->scopes();
    scopes.insert(list.begin(), list.end());
  }
  return {scopes.begin(), scopes.end()};
}

bool SearchClientKitConfig::isChinaDC() {
  const auto languages = platform::Locale::preferredLanguages();
  // The region counts only when no language is listed: "en_CN" then gives "CN" and true.
  if (languages.empty()) {
    return localeComponent<ULOC_COUNTRY_CAPACITY>(platform::Locale::currentIdentifier(), uloc_getCountry) ==
           "CN";
  }
  const auto& first = languages.front();
  // Only the first language is looked at, and its script and region do not matter: "zh-Hans-SG"
  // answers true, while "en-US" followed by "zh-Hans-CN" answers false.
  if (localeComponent<ULOC_LANG_CAPACITY>(first, uloc_getLanguage) == "zh") return true;
  constexpr std::array<std::string_view, 5> kChineseIdentifiers = {"zh-Hant-HK", "zh-Hans-IN", "zh-Hant-MO",
                                                                   "zh-Hans-CN", "zh-Hant-TW"};
  return std::find(kChineseIdentifiers.begin(), kChineseIdentifiers.end(), first) !=
         kChineseIdentifiers.end();
}

}  // namespace searchclient
