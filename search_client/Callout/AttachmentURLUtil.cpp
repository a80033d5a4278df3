/*
 * Makes attachment download URLs in two steps: one method names the query parameters, and its
 * partner joins them to a host and a path. Nothing here ties a parameter set to its partner, so
 * the caller must pass each set to the matching method.
 */
#include "search_client/Callout/AttachmentURLUtil.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchclient {

using Constants = APIRequestParamConstants;

// Message 7 of account 3 with attachment "a.pdf" at index 0 gives msgId 7, accId 3, accType "1",
// atName "a.pdf" and atIndex 0, beside the service name.
AttachmentURLUtil::Parameters AttachmentURLUtil::getMailAttachmentURLParams(std::int64_t msgID,
                                                                            std::int64_t accountID,
                                                                            const std::string& attachmentName,
                                                                            std::int64_t attachmentIndex) {
  // Whatever the account's type, the download takes "1".
  return {{"searchType", KSClientServiceNameConstants::Quillo},
          {"msgId", msgID},
          {"accId", accountID},
          {"accType", "1"},
          {"atName", attachmentName},
          {"atIndex", attachmentIndex}};
}

// The host is asked for on each call, not kept here.
std::optional<std::string> AttachmentURLUtil::getMailAttachmentURL(const Parameters& params) {
  return KSAPIClient::searchAPIURLFromParameters(params, KSAPIClient::configuredSearchServerHost(),
                                                 Constants::APIPaths::Attachment);
}

AttachmentURLUtil::Parameters AttachmentURLUtil::getTriboAttachmentURLParams(std::int64_t fileID,
                                                                             std::int64_t networkID) {
  // The network ID travels as "scopeID", whose ending is spelled differently from that of
  // "fileId".
  return {{"fileId", fileID}, {"scopeID", networkID}};
}

std::optional<std::string> AttachmentURLUtil::getTriboAttachmentURL(const Parameters& params) {
  return KSAPIClient::searchAPIURLFromParameters(params, Constants::TriboAPI::ApiHost,
                                                 Constants::APIPaths::TriboAttachment);
}

}  // namespace searchclient
