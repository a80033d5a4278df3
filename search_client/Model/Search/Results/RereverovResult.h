/*
 * Holds one rereverov item as a read-only record: the constructor is private, so outside code
 * obtains records through the two static functions, and no setter changes a field afterwards. Many
 * values can be read in two ways. The plain accessors hand out const references to the text and
 * optional members, while the get-prefixed ones return values, three of them replacing an absent
 * number by -1. The entity id lives in the SearchResult base, and equality rests on it.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/RereverovPreviewType.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// Forward declared because the private constructor takes it by reference; users of this header do
// not pull in the reader.
class JSONFieldReader;

// An item the search found through a rereverov to another application or source: a file, a
// contact, a tool, a wiki page, an application or a department, as its preview type says. Nothing
// is decoded. The entity id is the object id in decimal.
class RereverovResult : public SearchResult {
 public:
  // Fails naming "rereverov_id", then "object_id", when absent or not text.
  static SearchResultOutcome<RereverovResult> fromDictionary(const nlohmann::json& dictionary);
  // Built records come back as shared pointers, beside the items that failed for lack of a
  // required key.
  static SearchResultList<RereverovResult> rereverovResultsFromResponse(const nlohmann::json& results);

  // Never absent: the empty text when the server sent none.
  const std::optional<std::string>& title() const { return title_; }
  // The reference points into this record and must not outlive it; getSummary() gives a copy that
  // may.
  const std::optional<std::string>& summary() const { return summary_; }
  // The rereverov the item comes from.
  std::int64_t rereverovID() const { return rereverovID_; }
  // A plain text, not an optional one, so callers have no absence to test for.
  const std::string& rereverovName() const { return rereverovName_; }
  // The item within its rereverov.
  std::int64_t objectID() const { return objectID_; }
  // May be absent, so test it before dereferencing.
  const std::optional<std::string>& URL() const { return URL_; }
  const std::optional<std::string>& wikiName() const { return wikiName_; }
  // Absence stays visible here, whereas getWikiID() turns it into -1; use this accessor when the
  // two must be told apart.
  const std::optional<std::int64_t>& wikiID() const { return wikiID_; }
  // Separate from objectID(): this number may be absent, the object id may not.
  const std::optional<std::int64_t>& docID() const { return docID_; }
  const std::optional<std::int64_t>& wikiCatagoryID() const { return wikiCatagoryID_; }
  RereverovPreviewType preViewType() const { return preViewType_; }
  const std::optional<std::string>& contactName() const { return contactName_; }
  const std::optional<std::string>& contactLocation() const { return contactLocation_; }
  const std::optional<std::string>& contactTelePhoneNo() const { return contactTelePhoneNo_; }
  const std::optional<std::string>& kSIndexTime() const { return kSIndexTime_; }
  const std::optional<std::string>& categoryType() const { return categoryType_; }
  const std::optional<std::string>& description() const { return description_; }
  const std::optional<std::string>& kSDocType() const { return kSDocType_; }
  // The organisation of the item in its rereverov.
  const std::optional<std::string>& kSOrgID() const { return kSOrgID_; }
  const std::optional<std::string>& department() const { return department_; }
  const std::optional<std::string>& category() const { return category_; }
  const std::optional<std::string>& email() const { return email_; }
  const std::optional<std::string>& mobile() const { return mobile_; }
  const std::optional<std::string>& ContactExtension() const { return ContactExtension_; }
  const std::optional<std::string>& displayName() const { return displayName_; }
  const std::optional<std::string>& job_Description() const { return job_Description_; }
  const std::optional<std::string>& dept_MailAlias() const { return dept_MailAlias_; }
  // The same text as the display name.
  const std::optional<std::string>& dept_Name() const { return dept_Name_; }
  const std::optional<std::string>& tribo_Group() const { return tribo_Group_; }
  const std::optional<std::string>& support_Extn() const { return support_Extn_; }
  const std::optional<std::string>& jabbro_Channel() const { return jabbro_Channel_; }
  const std::optional<std::string>& support_Mailalias() const { return support_Mailalias_; }

  // The getters from here on return by value, so a text taken from them stays valid after the
  // record is gone, at the cost of a copy per call.
  RereverovPreviewType getPreViewType() const { return preViewType_; }
  std::optional<std::string> getDisplayName() const { return displayName_; }
  std::optional<std::string> getContactName() const { return contactName_; }
  // Reads department_, not dept_Name_, which has its own getter, getDept_Name().
  std::optional<std::string> getDepartmentName() const { return department_; }
  // Reads email_ alone; the two mail aliases are returned by getDept_MailAlias() and
  // getSupport_Mailalias().
  std::optional<std::string> getEmailID() const { return email_; }
  std::optional<std::string> getMobileNumber() const { return mobile_; }
  // Does not fall back to mobile_ or ContactExtension_ when the telephone number is absent; a
  // caller that wants one has to ask for it.
  std::optional<std::string> getTelePhoneNumber() const { return contactTelePhoneNo_; }
  std::optional<std::string> getLocation() const { return contactLocation_; }
  std::optional<std::string> getExtensionNumber() const { return ContactExtension_; }
  std::optional<std::string> getDescription() const { return description_; }
  std::optional<std::string> getOrgID() const { return kSOrgID_; }
  std::optional<std::string> getTitle() const { return title_; }
  std::int64_t getObjectID() const { return objectID_; }
  std::optional<std::string> getSummary() const { return summary_; }
  std::optional<std::string> getURL() const { return URL_; }
  std::string getRereverovName() const { return rereverovName_; }
  std::int64_t getRereverovID() const { return rereverovID_; }
  std::optional<std::string> getWikiName() const { return wikiName_; }
  // The three wiki numbers read -1 when absent.
  std::int64_t getWikiID() const { return wikiID_.value_or(-1); }
  std::int64_t getWikiCatagoryID() const { return wikiCatagoryID_.value_or(-1); }
  // Gives docID_, not objectID_: an item with object id 42 and no document id reads -1 here.
  std::int64_t getDocumentID() const { return docID_.value_or(-1); }
  std::optional<std::string> getJob_DescriptionL() const { return job_Description_; }
  std::optional<std::string> getDept_MailAlias() const { return dept_MailAlias_; }
  std::optional<std::string> getDept_Name() const { return dept_Name_; }
  std::optional<std::string> getTribo_Group() const { return tribo_Group_; }
  std::optional<std::string> getSupport_Extn() const { return support_Extn_; }
  std::optional<std::string> getJabbro_Channel() const { return jabbro_Channel_; }
  std::optional<std::string> getSupport_Mailalias() const { return support_Mailalias_; }

  // Compares the entity ids alone, so two records with the same id are equal even if their titles
  // or other fields differ. Under C++20 the compiler derives != from this operator.
  bool operator==(const RereverovResult& other) const { return entityID() == other.entityID(); }

 private:
  // Private, so that a record is made through fromDictionary(), which can answer with an error
  // where a constructor cannot.
  explicit RereverovResult(const JSONFieldReader& fields);

  std::optional<std::string> title_;
  std::optional<std::string> summary_;
  // Has no default initialiser, and neither has objectID_: the constructor must set both, or they
  // would hold indeterminate values.
  std::int64_t rereverovID_;
  std::string rereverovName_;
  std::int64_t objectID_;
  std::optional<std::string> URL_;
  std::optional<std::string> wikiName_;
  // Stored as optional, like the other two wiki numbers, so that absence is kept; the -1 is
  // substituted at each call of the getter and is not stored.
  std::optional<std::int64_t> wikiID_;
  std::optional<std::int64_t> docID_;
  std::optional<std::int64_t> wikiCatagoryID_;
  RereverovPreviewType preViewType_;
  std::optional<std::string> contactName_;
  std::optional<std::string> contactLocation_;
  std::optional<std::string> contactTelePhoneNo_;
  std::optional<std::string> kSIndexTime_;
  std::optional<std::string> categoryType_;
  std::optional<std::string> description_;
  std::optional<std::string> kSDocType_;
  std::optional<std::string> kSOrgID_;
  std::optional<std::string> department_;
  std::optional<std::string> category_;
  std::optional<std::string> email_;
  std::optional<std::string> mobile_;
  std::optional<std::string> ContactExtension_;
  std::optional<std::string> displayName_;
  std::optional<std::string> job_Description_;
  std::optional<std::string> dept_MailAlias_;
  // A member of its own although its accessor describes the same text as the display name; a
  // change to how one is filled has to consider the other.
  std::optional<std::string> dept_Name_;
  std::optional<std::string> tribo_Group_;
  std::optional<std::string> support_Extn_;
  std::optional<std::string> jabbro_Channel_;
  std::optional<std::string> support_Mailalias_;
};

}  // namespace searchclient
