/*
 * Chooses what a rereverov record shows and where its preview opens, steered by its preview type.
 * Titles and subtitles try one or two fields and end in a localised fallback. The address is the
 * record's own, a stored file's or a wiki callout's, and the last two are built from ids that pass
 * through queryValue.
 */
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchServiceURLs.h"

namespace searchkit {
namespace {

using searchclient::RereverovPreviewType;
using Cell = I18NUtil::ResultVC::SearchResultCell;

// Server ids may hold anything; only RFC 3986's unreserved characters go into a query value as
// they are, so an "&" or "#" in an id cannot change the address.
std::string queryValue(const std::string& value) {
  // Built on the first call and shared afterwards. An id "a&b" leaves as "a%26b".
  static const auto unreserved = platform::CharacterSet::alphanumerics().adding("-._~");
  return platform::PercentEncoding::encode(value, unreserved);
}

std::string queryValue(std::int64_t value) { return queryValue(std::to_string(value)); }

}  // namespace

// The object id is turned into text for the base before result is moved; the metadata is not used.
RereverovResultViewModal::RereverovResultViewModal(
    std::shared_ptr<const searchclient::RereverovResult> result,
    const std::shared_ptr<const searchclient::RereverovResultsMetaData>& /*metaData*/)
    : ResultViewModel(std::to_string(result->getObjectID())), rereverovResult(std::move(result)) {}

std::string RereverovResultViewModal::getTitle() const {
  std::optional<std::string> title;
  switch (getPreViewType()) {
    case RereverovPreviewType::contact:
      title = rereverovResult->getContactName();
      break;
    case RereverovPreviewType::department:
      title = rereverovResult->getDepartmentName();
      break;
    default:
      // An empty title counts as absent here, so the address takes its place; a contact or
      // department has no second field to try.
      title = firstNonEmpty({rereverovResult->getTitle()});
      if (!title) title = rereverovResult->getURL();
      break;
  }
  return title && !title->empty() ? *title : Cell::NoTitle();
}

std::string RereverovResultViewModal::getSubTitle() const {
  std::optional<std::string> subtitle;
  switch (getPreViewType()) {
    case RereverovPreviewType::contact:
      subtitle = rereverovResult->getEmailID();
      // Replaced only when absent: an empty email address stays and gives an empty subtitle, where
      // getTitle would use its fallback.
      if (!subtitle) subtitle = rereverovResult->getSummary();
      break;
    case RereverovPreviewType::department:
      subtitle = rereverovResult->getDept_MailAlias();
      break;
    default:
      subtitle = rereverovResult->getSummary();
      if (!subtitle) subtitle = rereverovResult->getURL();
      break;
  }
  return subtitle ? *subtitle : Cell::NoSubject();
}

std::optional<std::string> RereverovResultViewModal::getExtension() const {
  // An extension that is present but empty still wins over the support line's.
  if (auto extension = rereverovResult->getExtensionNumber()) return extension;
  return rereverovResult->getSupport_Extn();
}

std::optional<platform::URL> RereverovResultViewModal::getCalloutURL() const {
  const auto orgID = rereverovResult->getOrgID();
  // A stored file's address needs the organisation id, so without one the preview type is not
  // looked at and only the wiki callout is tried.
  if (!orgID) return wikiCalloutURL();
  switch (getPreViewType()) {
    case RereverovPreviewType::intranetTool:
    case RereverovPreviewType::buildrApp:
      return platform::URL::make(orEmpty(rereverovResult->getURL()));
    case RereverovPreviewType::wikiPage:
      return wikiCalloutURL();
    case RereverovPreviewType::contact:
    case RereverovPreviewType::department:
    case RereverovPreviewType::unsupported:
      return std::nullopt;
    case RereverovPreviewType::storedFile1:
    case RereverovPreviewType::storedFile4:
    case RereverovPreviewType::storedFile6:
      return fileURL(*orgID);
  }
  return std::nullopt;
}

// The organisation, object and rereverov ids are each encoded; the fixed parts go in as written.
std::optional<platform::URL> RereverovResultViewModal::fileURL(const std::string& orgID) const {
  return platform::URL::make(
      std::string(SearchServiceURLs::FixedBase) + SearchServiceURLs::RereverovFilePath +
      "action=getFileFromStore&ksoid=" + queryValue(orgID) +
      "&object_id=" + queryValue(rereverovResult->getObjectID()) +
      "&field_name=pdfsource&rereverov_id=" + queryValue(rereverovResult->getRereverovID()));
}

std::optional<platform::URL> RereverovResultViewModal::wikiCalloutURL() const {
  const auto wikiID = rereverovResult->getWikiID();
  // The record marks a missing wiki page with -1, which must be caught before it ends up in the
  // address as "lorraId=-1".
  if (wikiID == -1) return std::nullopt;
  return platform::URL::make(std::string(SearchServiceURLs::FixedBase) + SearchServiceURLs::CalloutPath +
                             "appPackage=com.kelo.search&appPlatform=iOS&searchType=rereverov&docId=" +
                             queryValue(rereverovResult->getDocumentID()) + "&lorraId=" + queryValue(wikiID) +
                             "&lorraCatId=" + queryValue(rereverovResult->getWikiCatagoryID()));
}

}  // namespace searchkit
