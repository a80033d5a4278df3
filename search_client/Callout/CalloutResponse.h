#pragma once

#include <memory>

#include "search_client/Model/APIResponse.h"
#include "search_client/Model/Callout/AbstractCalloutResult.h"

namespace searchclient {

// A parsed callout; its time taken stays unset.
class CalloutResponse : public APIResponse {
 public:
  explicit CalloutResponse(std::unique_ptr<AbstractCalloutResult> calloutData)
      : calloutData_(std::move(calloutData)) {}

  // Never null; the service the request named tells its type.
  const AbstractCalloutResult& getCalloutData() const { return *calloutData_; }

 private:
  std::unique_ptr<AbstractCalloutResult> calloutData_;
};

}  // namespace searchclient
