/*
 * Fixes which filter modules belong to each service and in what order, as compile-time arrays of
 * text keys. A reader walks a service's array from front to back and can use each key to find the
 * module's title; I18NUtil::FilterVC offers many of the same keys as named texts. The date and
 * sort modules have one key each, shared by the services that list them. The views point at string
 * literals, so they stay valid for the whole run.
 */
#pragma once

#include <array>
#include <string_view>

namespace searchkit {

// Per service, the filter modules its filter screen offers, in order; each key is also the key
// of the module's title where the text catalogue holds one.
struct I18NKeys {
  // Services that offer a date or sort module alias this struct as Modules, so a changed key
  // reaches them together.
  struct SharedModules {
    static constexpr std::string_view date = "searchsdk_filter_daterange";
    static constexpr std::string_view sort = "searchsdk_filter_sort";
  };
  struct FilterVC {
    struct Quillo {
      using Modules = SharedModules;
      // The declared size must equal the number of keys: one key too many does not compile, while
      // one too few leaves an empty view at the end that a loop would still visit. Here date
      // stands fourth, between the search scope and the tags.
      static constexpr std::array<std::string_view, 8> moduleOrder = {
          "searchsdk_filter_quillo_account_accId", "searchsdk_filter_quillo_folder_folderId",
          "searchsdk_filter_quillo_searchin",      Modules::date,
          "searchsdk_filter_quillo_tag_labelId",   "searchsdk_filter_quillo_with_hasAtt",
          "searchsdk_filter_quillo_hasFlg",        "searchsdk_filter_quillo_with_hasResp"};
    };
    struct Jabbro {
      using Modules = SharedModules;
      static constexpr std::array<std::string_view, 3> moduleOrder = {"searchsdk_filter_jabbro_moduleId",
                                                                       Modules::date, Modules::sort};
    };
    struct Tribo {
      using Modules = SharedModules;
      static constexpr std::array<std::string_view, 4> moduleOrder = {
          "searchsdk_filter_tribo_portal_triboId", "searchsdk_filter_tribo_searchin", Modules::date, Modules::sort};
    };
    struct Scribo {
      using Modules = SharedModules;
      // Offers sorting but no date module, while Quillo has date without sort.
      static constexpr std::array<std::string_view, 3> moduleOrder = {
          "searchsdk_filter_scribo_ownerType", "searchsdk_filter_scribo_searchin", Modules::sort};
    };
    struct Helpa {
      using Modules = SharedModules;
      static constexpr std::array<std::string_view, 4> moduleOrder = {
          "searchsdk_filter_helpa_portalId", "searchsdk_filter_helpa_deptId", "searchsdk_filter_helpa_moduleId",
          Modules::sort};
    };
    struct Lorra {
      using Modules = SharedModules;
      static constexpr std::array<std::string_view, 4> moduleOrder = {
          "searchsdk_filter_lorra_lorratype", "searchsdk_filter_lorra_lorraId", Modules::date, Modules::sort};
    };
    // Lists neither date nor sort, so it needs no alias for the shared keys.
    struct Ledgr {
      static constexpr std::array<std::string_view, 2> moduleOrder = {"searchsdk_filter_ledgr_org_org_id",
                                                                      "searchsdk_filter_ledgr_module_searchin"};
    };
    struct Billr {
      static constexpr std::array<std::string_view, 2> moduleOrder = {"searchsdk_filter_billr_org_org_id",
                                                                      "searchsdk_filter_billr_module_searchin"};
    };
    // The module key ends in "rereverov_id", where Ledgr and Billr use "searchin".
    struct Rereverov {
      static constexpr std::array<std::string_view, 2> moduleOrder = {
          "searchsdk_filter_rereverov_org_org_id", "searchsdk_filter_rereverov_module_rereverov_id"};
    };
    struct Salix {
      static constexpr std::array<std::string_view, 1> moduleOrder = {"searchsdk_filter_salix_moduleName"};
    };
    struct Chartr {
      static constexpr std::array<std::string_view, 3> moduleOrder = {
          "searchsdk_filter_chartr_workspaceType", "searchsdk_filter_chartr_databaseId",
          "searchsdk_filter_chartr_searchin"};
    };
    struct HelpPages {
      static constexpr std::array<std::string_view, 1> moduleOrder = {"searchsdk_filter_helpPage_cI"};
    };
    struct Staffa {
      static constexpr std::array<std::string_view, 1> moduleOrder = {"searchsdk_filter_staffa_deptName"};
    };
    struct Buildr {
      static constexpr std::array<std::string_view, 1> moduleOrder = {"searchsdk_filter_buildr_appsType"};
    };
    struct Blastr {
      static constexpr std::array<std::string_view, 1> moduleOrder = {"searchsdk_filter_blastr_module_moduleID"};
    };
    struct Vaulto {
      using Modules = SharedModules;
      // Vaulto has two orders in place of a single moduleOrder, so code that handles services
      // alike must pick one by edition first.
      static constexpr std::array<std::string_view, 4> EnterPriseEdition_ModuleOrder = {
          "searchsdk_filter_vaulto_locations", "searchsdk_filter_vaulto_teamfolders",
          "searchsdk_filter_vaulto_filetype", Modules::date};
      // Differs from the enterprise order in the first two modules; file type and date follow in
      // the same places in both.
      static constexpr std::array<std::string_view, 4> TeamEdition_ModuleOrder = {
          "searchsdk_filter_vaulto_teams", "searchsdk_filter_vaulto_teamFolderLocations",
          "searchsdk_filter_vaulto_filetype", Modules::date};
    };
  };
};

}  // namespace searchkit
