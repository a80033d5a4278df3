#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/HTTPURLResponse.h"
#include "search_client/Callout/CalloutError.h"
#include "search_client/Model/APIRequestError.h"

namespace searchclient {

class CalloutRequestParams;
class CalloutResponse;

// The callout request family: the detail record of a tapped result, and the files attached to it.
class CalloutAPI {
 public:
  // Receives exactly one of the two.
  using CalloutRequestCallback =
      std::function<void(std::shared_ptr<CalloutResponse> response, std::optional<CalloutError> error)>;
  // On success where the file was written as it came, and the response; on failure only the
  // error. The file is there only until the completion returns: a caller keeps it by moving it.
  using AttachmentCompletion = std::function<void(std::optional<std::filesystem::path> location,
                                                  std::optional<platform::net::HTTPURLResponse> response,
                                                  std::optional<APIRequestError> error)>;

  virtual ~CalloutAPI() = default;
  // Returns at once. A parsed reply is answered on the main queue, a failed request on the thread
  // where the transport found the failure.
  virtual void fetchCalloutData(std::shared_ptr<const CalloutRequestParams> calloutRequestParams,
                                CalloutRequestCallback calloutRequestCallback) = 0;
  // Returns at once; completes off the main queue. A file past the family's bound fails with
  // RESPONSE_TOO_LARGE.
  virtual void fetchAttachmentData(const std::string& url, AttachmentCompletion attCalloutResponse) = 0;
};

}  // namespace searchclient
