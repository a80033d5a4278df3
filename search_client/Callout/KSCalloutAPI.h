#pragma once

#include <cstddef>

#include "search_client/Callout/CalloutAPI.h"

namespace searchclient {

// The default callout family: callouts through the shared transport, parsed where it completes;
// each attachment on a session of its own that is let go once its one download has ended. Without a
// configuration or an adapter nothing is sent and nothing is answered.
class KSCalloutAPI : public CalloutAPI {
 public:
  // An attachment goes to disk as it comes, so its bound is a file's, not a parsed reply's: a
  // file larger than this is refused as it is announced, or once that much has come.
  static constexpr std::size_t kMaximumAttachmentBytes = std::size_t{256} * 1024 * 1024;

  void fetchCalloutData(std::shared_ptr<const CalloutRequestParams> calloutRequestParams,
                        CalloutRequestCallback calloutRequestCallback) override;
  void fetchAttachmentData(const std::string& url, AttachmentCompletion attCalloutResponse) override;
};

}  // namespace searchclient
