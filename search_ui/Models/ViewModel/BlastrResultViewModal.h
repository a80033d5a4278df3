/*
 * Presents an e-mail campaign record as a row, with the texts, date and keys a screen needs. The
 * record has separate fields for campaigns, subscribers and lists, and moduleType() tells which of
 * them apply. The inline getters read their field without checking the kind.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/Results/BlastrResult.h"
#include "search_ui/Models/ViewModel/BlastrModuleType.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of an e-mail campaign, subscriber or mailing list; the page's metadata says which.
class BlastrResultViewModal : public ResultViewModel {
 public:
  BlastrResultViewModal(std::shared_ptr<const searchclient::BlastrResult> result,
                        std::shared_ptr<const searchclient::BlastrResultsMetaData> metaData);

  BlastrModuleType moduleType() const;
  std::optional<std::string> getContactEmailID() const { return blastrResult->getSubScriber_ContactEmail(); }
  std::optional<std::string> getSubScriberPhone() const { return blastrResult->getSubScriber_Phone(); }
  // When a campaign or list was made; absent for the other kinds.
  std::optional<std::string> getCreatedDate() const;
  std::string getTitle() const;
  std::string getSubTitle() const;
  // Stays optional, so a caller can tell a missing status from an empty one; getSubTitle()
  // replaces a missing one with the campaign type.
  std::optional<std::string> getCampaignStatus() const { return blastrResult->getCampaign_Status(); }
  // A key the record lacks comes back as an empty text, so test for empty before using it.
  std::string getListKey() const { return orEmpty(blastrResult->getList_key()); }
  std::string getCampaignKey() const { return orEmpty(blastrResult->getCampaign_Key()); }
  std::string getCampaignDetailType() const { return orEmpty(blastrResult->getCampaign_Type()); }
  std::string getCampaignDetailPreview() const { return orEmpty(blastrResult->getCampaign_Preview()); }

  // The const members keep the row tied to one record and rule out assigning another row to it.
  const std::shared_ptr<const searchclient::BlastrResult> blastrResult;
  const std::shared_ptr<const searchclient::BlastrResultsMetaData> blastrMetaData;

 private:
  static std::optional<std::string> dateOf(const std::optional<std::int64_t>& milliseconds);
  std::string subscriberName() const;
};

}  // namespace searchkit
