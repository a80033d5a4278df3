/*
 * Declares one record type that serves three kinds of item, with each field optional because a
 * dictionary normally fills just one group. Records are created by the static functions and have
 * no setters. Two sets of read functions sit over the same fields: the first returns references to
 * the optionals, the second returns copies and replaces absent numbers with a marker value.
 * Equality rests on the entity id alone.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// A forward declaration is enough here, as the constructor takes the reader by reference; code
// that builds records needs the full type.
class JSONFieldReader;

// A record of the e-mail campaign service: a campaign, a subscriber or a mailing list, each
// filling its own group of fields. The entity id is the first of the campaign's creation time, the
// list's creation time and the subscriber's contact id that is present, else "0".
class BlastrResult : public SearchResult {
 public:
  // Never fails.
  static SearchResultOutcome<BlastrResult> fromDictionary(const nlohmann::json& dictionary);
  // Takes the result items of a whole response, where fromDictionary takes a single one.
  static SearchResultList<BlastrResult> blastrResultsFromResponse(const nlohmann::json& results);

  // The accessors of this group return references into the record, so they must not be used after
  // it is destroyed. They also keep an absent value apart from a present one.
  const std::optional<std::int64_t>& campaignCreatedTime() const { return campaignCreatedTime_; }
  const std::optional<std::string>& campaignType() const { return campaignType_; }
  const std::optional<std::string>& campaignStatus() const { return campaignStatus_; }
  const std::optional<std::string>& campaignEmailName() const { return campaignEmailName_; }
  const std::optional<std::string>& campaignKey() const { return campaignKey_; }
  const std::optional<std::string>& campaignPreview() const { return campaignPreview_; }
  const std::optional<std::string>& subFirstName() const { return subFirstName_; }
  const std::optional<std::string>& subPhone() const { return subPhone_; }
  // Also the last choice for the entity id, used when neither creation time can be read.
  const std::optional<std::int64_t>& subContactID() const { return subContactID_; }
  const std::optional<std::string>& subCompanyName() const { return subCompanyName_; }
  const std::optional<std::string>& subLastName() const { return subLastName_; }
  const std::optional<std::string>& subContact_Email() const { return subContact_Email_; }
  const std::optional<std::string>& listOwner() const { return listOwner_; }
  const std::optional<std::int64_t>& listCreatedTime() const { return listCreatedTime_; }
  const std::optional<std::string>& listdesc() const { return listdesc_; }
  const std::optional<std::string>& listKey() const { return listKey_; }
  const std::optional<std::string>& listName() const { return listName_; }

  // The three numbers read -1 when absent.
  std::int64_t getCampaign_CreatedTime() const { return campaignCreatedTime_.value_or(-1); }
  // The text getters return copies, which stay valid after the record is gone, and leave an absent
  // text absent.
  std::optional<std::string> getCampaign_Type() const { return campaignType_; }
  std::optional<std::string> getCampaign_Status() const { return campaignStatus_; }
  std::optional<std::string> getCampaign_Key() const { return campaignKey_; }
  std::optional<std::string> getCampaign_Preview() const { return campaignPreview_; }
  std::optional<std::string> getCampaign_EmailName() const { return campaignEmailName_; }
  std::optional<std::string> getSubScriber_FirstName() const { return subFirstName_; }
  std::optional<std::string> getSubScriber_Phone() const { return subPhone_; }
  std::optional<std::string> getSubScriber_CompanyName() const { return subCompanyName_; }
  // A stored -1 and an absent id look the same here; subContactID() tells them apart.
  std::int64_t getSubScriber_ContactID() const { return subContactID_.value_or(-1); }
  std::optional<std::string> getSubScriber_lastName() const { return subLastName_; }
  std::optional<std::string> getSubScriber_ContactEmail() const { return subContact_Email_; }
  std::optional<std::string> getList_Owner() const { return listOwner_; }
  // Test listCreatedTime() instead where a missing time must be told from a number.
  std::int64_t getList_createdTime() const { return listCreatedTime_.value_or(-1); }
  std::optional<std::string> getList_desc() const { return listdesc_; }
  std::optional<std::string> getList_key() const { return listKey_; }
  std::optional<std::string> getList_name() const { return listName_; }

  // Compares no other field, so a campaign created at 7 equals a subscriber whose contact id is 7.
  bool operator==(const BlastrResult& other) const { return entityID() == other.entityID(); }

 private:
  // Private, so that callers go through the static functions, which hand out shared pointers.
  explicit BlastrResult(const JSONFieldReader& fields);

  // Campaign group. Members are initialised in the order declared here, which the constructor's
  // list follows; keep the two in step.
  std::optional<std::int64_t> campaignCreatedTime_;
  std::optional<std::string> campaignType_;
  std::optional<std::string> campaignStatus_;
  std::optional<std::string> campaignEmailName_;
  std::optional<std::string> campaignKey_;
  std::optional<std::string> campaignPreview_;
  // Subscriber group, empty for a dictionary that has none of its keys.
  std::optional<std::string> subFirstName_;
  std::optional<std::string> subPhone_;
  std::optional<std::int64_t> subContactID_;
  std::optional<std::string> subCompanyName_;
  std::optional<std::string> subLastName_;
  std::optional<std::string> subContact_Email_;
  // Mailing-list group.
  std::optional<std::string> listOwner_;
  // Supplies the entity id when there is no campaign creation time, ahead of the contact id.
  std::optional<std::int64_t> listCreatedTime_;
  std::optional<std::string> listdesc_;
  std::optional<std::string> listKey_;
  std::optional<std::string> listName_;
};

}  // namespace searchclient
