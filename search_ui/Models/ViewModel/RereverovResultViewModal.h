#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "search_client/Model/Search/MetaData/RereverovResultsMetaData.h"
#include "search_client/Model/Search/Results/RereverovResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a record found through a rereverov: a person or department card, a wiki page, an
// intranet tool, an app or a stored file, as its preview type says.
class RereverovResultViewModal : public ResultViewModel {
 public:
  // The metadata names only the organisation, which the record carries too.
  RereverovResultViewModal(std::shared_ptr<const searchclient::RereverovResult> result,
                           const std::shared_ptr<const searchclient::RereverovResultsMetaData>& metaData);

  // "(No title)" in the user's language when the preview type's field is absent or empty.
  std::string getTitle() const;
  // "(No subject)" in the user's language when the preview type's field is absent.
  std::string getSubTitle() const;
  std::optional<std::string> getJobDescription() const { return rereverovResult->getJob_DescriptionL(); }
  std::optional<std::string> getTriboGroup() const { return rereverovResult->getTribo_Group(); }
  std::optional<std::string> getJabbroGroup() const { return rereverovResult->getJabbro_Channel(); }
  std::optional<std::string> getSupportExtn() const { return rereverovResult->getSupport_Extn(); }
  std::optional<std::string> getSupportMail() const { return rereverovResult->getSupport_Mailalias(); }
  std::optional<std::string> getDeptEmail() const { return rereverovResult->getDept_MailAlias(); }
  std::string getCategoryDisplayName() const { return orEmpty(rereverovResult->getDisplayName()); }
  std::string getRereverovName() const { return rereverovResult->getRereverovName(); }
  std::string getSummary() const { return orEmpty(rereverovResult->getSummary()); }
  searchclient::RereverovPreviewType getPreViewType() const { return rereverovResult->getPreViewType(); }
  // Absent where the record names none.
  std::optional<std::int64_t> getWikiID() const { return known(rereverovResult->getWikiID()); }
  std::optional<std::int64_t> getDocID() const { return known(rereverovResult->getDocumentID()); }
  std::optional<std::string> getWikiName() const { return rereverovResult->getWikiName(); }
  std::optional<std::string> getDepartmentName() const { return rereverovResult->getDepartmentName(); }
  std::optional<std::int64_t> getWikiCatagoryID() const {
    return known(rereverovResult->getWikiCatagoryID());
  }
  std::optional<std::string> getEmailID() const { return rereverovResult->getEmailID(); }
  // The person's own extension, else the support line's.
  std::optional<std::string> getExtension() const;
  std::optional<std::string> getSupportEmail() const { return rereverovResult->getSupport_Mailalias(); }
  std::optional<std::string> getMobileNumber() const { return rereverovResult->getMobileNumber(); }
  std::optional<std::string> getContactName() const { return rereverovResult->getContactName(); }
  std::optional<std::string> getDescription() const { return rereverovResult->getDescription(); }
  std::optional<std::string> getTelePhoneNumber() const { return rereverovResult->getTelePhoneNumber(); }
  std::optional<std::string> getLocation() const { return rereverovResult->getLocation(); }
  // Where the record's preview is: its own address, the stored file or the wiki callout; absent
  // for cards and for a wiki page the record does not name.
  std::optional<platform::URL> getCalloutURL() const;

  const std::shared_ptr<const searchclient::RereverovResult> rereverovResult;

 private:
  static std::optional<std::int64_t> known(std::int64_t id) {
    return id == -1 ? std::nullopt : std::optional(id);
  }
  std::optional<platform::URL> fileURL(const std::string& orgID) const;
  std::optional<platform::URL> wikiCalloutURL() const;
};

}  // namespace searchkit
