#include "search_ui/DataStore/KeloSearchKitModel.h"

#include <memory>

#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserContacts.h"

namespace searchkit {
namespace {

using platform::objectstore::AttributeType;
using platform::objectstore::EntityDescription;

constexpr auto I = AttributeType::integer;
constexpr auto T = AttributeType::text;
constexpr auto B = AttributeType::boolean;

}  // namespace

platform::objectstore::ObjectModel keloSearchKitModel() {
  platform::objectstore::ObjectModel model;
  model.version = 1;
  model.entities = {
      {"UserAccounts",
       {{"country", T}, {"display_name", T}, {"email", T}, {"first_name", T}, {"language", T}, {"last_name", T},
        {"timezone", T}, {"koid", I}, {"kuid", I}, {"gender", T}},
       {}},
      {"UserApps", {{"display_name", T}, {"is_enabled", B}, {"is_supported", B}, {"service_name", T}, {"account_kuid", I}}, {}},
      {"TriboPortals",
       {{"account_kuid", I}, {"display_order", I}, {"is_default", B}, {"portal_id", I}, {"portal_name", T}},
       {}},
      {"SalixModules",
       {{"module_display_name", T}, {"module_name", T}, {"module_query_name", T}, {"account_kuid", I}, {"module_id", I}},
       {}},
      {"UserLorras",
       {{"is_default", B}, {"display_order", I}, {"lorra_id", I}, {"lorra_name", T}, {"lorra_type", I}, {"account_kuid", I}},
       {}},
      {"HelpaPortals",
       {{"is_default", B}, {"display_order", I}, {"portal_id", I}, {"portal_name", T}, {"account_kuid", I}},
       {}},
      {"HelpaDepartments", {{"dept_id", I}, {"dept_name", T}, {"is_default", B}, {"portal_id", I}}, {}},
      {"HelpaModules", {{"module_id", I}, {"module_name", T}, {"portal_id", I}}, {}},
      {"QuilloAccounts",
       {{"account_id", I}, {"display_order", I}, {"account_type", I}, {"account_kuid", I}, {"display_name", T},
        {"email_address", T}, {"is_default", B}},
       {}},
      {"QuilloAcntFolders", {{"folder_id", I}, {"folder_name", T}, {"account_id", I}}, {}},
      {"QuilloAcntTags", {{"account_id", I}, {"tag_color", T}, {"tag_name", T}, {"tag_id", I}}, {}},
      {"HelpPageServices", {{"service_key", T}, {"service_name", T}}, {}},
      {"StaffaDepartments", {{"account_kuid", I}, {"department_id", I}, {"department_name", T}}, {}},
      {"ChartrWorkspaces",
       {{"account_kuid", I}, {"display_order", I}, {"is_default", B}, {"workspace_id", I}, {"workspace_name", T},
        {"workspace_type", I}},
       {}},
      {"RereverovOrgs", {{"account_kuid", I}, {"rereverov_org_id", I}, {"rereverov_org_name", T}, {"display_order", I}}, {}},
      {"RereverovModules",
       {{"account_kuid", I}, {"rereverov_org_id", I}, {"rereverov_id", I}, {"rereverov_name", T}, {"display_order", I}},
       {}},
      {"BlastrModules", {{"account_kuid", I}, {"display_order", I}, {"module_id", I}, {"module_name", T}}, {}},
      {"LedgrOrgs", {{"account_kuid", I}, {"display_order", I}, {"org_id", I}, {"org_name", T}}, {}},
      {"LedgrOrgModules",
       {{"org_id", I}, {"account_kuid", I}, {"display_order", I}, {"module_id", I}, {"module_name", T}},
       {}},
      {"BillrOrgs", {{"account_kuid", I}, {"display_order", I}, {"org_id", I}, {"org_name", T}}, {}},
      {"BillrOrgModules",
       {{"org_id", I}, {"account_kuid", I}, {"display_order", I}, {"module_id", I}, {"module_name", T}},
       {}},
      {"VaultoTeams",
       {{"account_kuid", I}, {"display_order", I}, {"isdefault", B}, {"team_id", T}, {"team_name", T}, {"edition", I}},
       {}},
      {"VaultoFolders",
       {{"account_kuid", I}, {"display_order", I}, {"folder_id", T}, {"folder_name", T}, {"team_id", T}},
       {}},
      {UserContacts::kEntityName,
       {{"account_kuid", I}, {"contact_kuid", I}, {"email_address", T}, {"first_name", T}, {"last_name", T},
        {"nick_name", T}, {"usage_count", I}, {"first_last_name", T}, {"last_first_name", T}},
       [] { return std::make_shared<UserContacts>(); }},
      {SavedSearches::kEntityName,
       {{"portal_id", T}, {"account_kuid", I}, {"query_state_json", T}, {"saved_search_name", T}, {"service_name", T},
        {"lmtime", I}},
       [] { return std::make_shared<SavedSearches>(); }},
      {SearchHistory::kEntityName,
       {{"account_kuid", I}, {"mention_kuid", I}, {"result_count", I}, {"search_query", T}, {"search_type", T},
        {"timestamp", I}, {"mention_contact_name", T}},
       [] { return std::make_shared<SearchHistory>(); }},
  };
  return model;
}

}  // namespace searchkit
