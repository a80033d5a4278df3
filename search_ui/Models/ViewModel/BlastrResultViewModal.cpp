/*
 * Turns an e-mail campaign record into the title, subtitle and date of a row. One record type
 * carries campaign, subscriber and list fields, and moduleType() reads from the page's metadata
 * which group applies; the title, subtitle and date getters each switch on it. An unknown kind
 * gives empty texts and no date.
 */
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"

namespace searchkit {

// result must not be null: its id is read for the base before the pointer is moved into the
// member. metaData may be null, which makes the kind unknown.
BlastrResultViewModal::BlastrResultViewModal(
    std::shared_ptr<const searchclient::BlastrResult> result,
    std::shared_ptr<const searchclient::BlastrResultsMetaData> metaData)
    : ResultViewModel(result->entityID()),
      blastrResult(std::move(result)),
      blastrMetaData(std::move(metaData)) {}

BlastrModuleType BlastrResultViewModal::moduleType() const {
  // Null metadata and an absent account id both give an empty optional, which equals none of the
  // texts below. The match is exact, so "01" is unknown too.
  const auto kind = blastrMetaData ? blastrMetaData->accountID() : std::nullopt;
  if (kind == "1") return BlastrModuleType::campaign;
  if (kind == "2") return BlastrModuleType::subscriber;
  if (kind == "3") return BlastrModuleType::list;
  return BlastrModuleType::unknown;
}

std::optional<std::string> BlastrResultViewModal::dateOf(const std::optional<std::int64_t>& milliseconds) {
  // A missing time shows no date rather than the start of 1970.
  return milliseconds ? std::optional(displayableDate(*milliseconds)) : std::nullopt;
}

std::optional<std::string> BlastrResultViewModal::getCreatedDate() const {
  switch (moduleType()) {
    case BlastrModuleType::campaign:
      return dateOf(blastrResult->campaignCreatedTime());
    case BlastrModuleType::list:
      return dateOf(blastrResult->listCreatedTime());
    case BlastrModuleType::subscriber:
    case BlastrModuleType::unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string BlastrResultViewModal::getTitle() const {
  switch (moduleType()) {
    case BlastrModuleType::campaign:
      return orEmpty(blastrResult->getCampaign_EmailName());
    case BlastrModuleType::subscriber:
      return subscriberName();
    case BlastrModuleType::list:
      return orEmpty(blastrResult->getList_name());
    case BlastrModuleType::unknown:
      return {};
  }
  return {};
}

std::string BlastrResultViewModal::subscriberName() const {
  const auto lastName = blastrResult->getSubScriber_lastName();
  // A missing last name leaves the blank after the first name, as the service shows it.
  if (const auto firstName = blastrResult->getSubScriber_FirstName())
    return *firstName + " " + orEmpty(lastName);
  if (lastName) return " " + *lastName;
  const auto email = blastrResult->getSubScriber_ContactEmail();
  if (!email) return "-- No name--";
  // Skips leading @ signs and takes the part up to the next one: "@ann@host" starts at 1 and ends
  // at 4, giving "ann". Without a further @, find returns npos and substr stops at the end of the
  // text. An empty text, or one of @ signs alone, gives an empty name.
  const auto start = email->find_first_not_of('@');
  if (start == std::string::npos) return {};
  return email->substr(start, email->find('@', start) - start);
}

std::string BlastrResultViewModal::getSubTitle() const {
  switch (moduleType()) {
    case BlastrModuleType::campaign:
      // An empty status is still the status.
      if (const auto status = blastrResult->getCampaign_Status()) return *status;
      return orEmpty(blastrResult->getCampaign_Type());
    case BlastrModuleType::subscriber:
      return orEmpty(blastrResult->getSubScriber_ContactEmail());
    case BlastrModuleType::list:
      return orEmpty(blastrResult->getList_Owner());
    case BlastrModuleType::unknown:
      return {};
  }
  return {};
}

}  // namespace searchkit
