/*
 * Builds the mail service's filter modules: drop-downs filled from the stored accounts, folders
 * and tags, a fixed search-in list, the date range and check boxes. The accounts are fetched once,
 * up front, and give both the rows of the account module and the account whose folders and tags
 * are listed. The factory lambda then maps each option key it knows to one module. Since the
 * account is settled before the lambda exists, the folder and tag branches do not depend on the
 * account branch having run.
 */
#include "search_ui/Filters/QuilloFilterResultViewModal.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {

QuilloFilterResultViewModal::QuilloFilterResultViewModal()
    : FilterResultViewModel(createQuilloFilterData(), FilterQuery{}) {
  // Starts as true however many accounts are stored; the sibling services' constructors leave this
  // flag as the base class sets it.
  isMultiPortalSelected = true;
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string QuilloFilterResultViewModal::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Quillo;
}

FilterResultViewModel::Modules QuilloFilterResultViewModal::createQuilloFilterData() {
  using Titles = I18NUtil::FilterVC::Quillo::Modules;
  const auto accounts = FilterVCHelper::fetchQuilloAccounts();
  // Folders and tags are those of the flagged account, whatever the account module's default.
  std::int64_t defaultAccount = 0;
  if (accounts) {
    // The first flagged account wins: with ids 11, 12 and 13, of which 12 and 13 are flagged, the
    // result is 12. No flagged account, an empty list or an unreadable one leaves 0.
    const auto flagged = std::find_if(accounts->begin(), accounts->end(),
                                      [](const auto& account) { return account->is_default(); });
    if (flagged != accounts->end()) defaultAccount = (*flagged)->account_id();
  }
  // Holds accounts by reference, so the lambda must not outlive this call.
  const auto moduleFor = [&accounts, defaultAccount](
                             const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    const auto requestKey = FilterModuleBuilder::requestKey(key);
    if (key == "searchsdk_filter_quillo_account_accId") {
      DropDownOptions options;
      if (accounts) {
        // The row for all accounts, with the value "0", makes sense from two accounts on; a single
        // account is listed alone.
        if (accounts->size() >= 2) {
          options.add(FilterModuleBuilder::allPortals(searchclient::KSClientServiceNameConstants::Quillo,
                                                      "All Accounts"),
                      "0");
        }
        // The user sees the address, while the request carries the account id.
        options.addRows(*accounts, &QuilloAccounts::email_address, &QuilloAccounts::account_id);
      }
      return options.makeModule(Titles::account(), requestKey);
    }
    if (key == "searchsdk_filter_quillo_folder_folderId") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      // If the folders cannot be read, the module still appears with its fixed options; the tags
      // below behave alike.
      if (const auto folders = FilterVCHelper::fetchQuilloFoldersForAccount(defaultAccount)) {
        options.addRows(*folders, &QuilloAcntFolders::folder_name, &QuilloAcntFolders::folder_id);
      }
      return options.makeModule(Titles::folder(), requestKey);
    }
    if (key == "searchsdk_filter_quillo_searchin")
      return FilterModuleBuilder::fixedModule(entry, key, Titles::searchin());
    if (key == I18NKeys::SharedModules::date) return DateDropDownFilterModule::createDateFilter();
    if (key == "searchsdk_filter_quillo_tag_labelId") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      if (const auto tags = FilterVCHelper::fetchQuilloTagsForAccount(defaultAccount)) {
        options.addRows(*tags, &QuilloAcntTags::tag_name, &QuilloAcntTags::tag_id);
      }
      return options.makeModule(Titles::tags(), requestKey);
    }
    // Check boxes take no options, so this and the next two branches leave the dictionary entry
    // unused.
    if (key == "searchsdk_filter_quillo_with_hasAtt")
      return std::make_shared<CheckBoxFilterModule>(Titles::hasAttachments(), requestKey);
    if (key == "searchsdk_filter_quillo_hasFlg")
      return std::make_shared<CheckBoxFilterModule>(Titles::hasFlag(), requestKey);
    if (key == "searchsdk_filter_quillo_with_hasResp")
      return std::make_shared<CheckBoxFilterModule>(Titles::hasReplies(), requestKey);
    return nullptr;
  };
  return FilterModuleBuilder::build(FilterConstants::Values::Quillo::quilloDataDictionary(),
                                    I18NKeys::FilterVC::Quillo::moduleOrder, moduleFor);
}

}  // namespace searchkit
