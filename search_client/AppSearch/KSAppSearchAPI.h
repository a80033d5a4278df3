#pragma once

#include "search_client/AppSearch/AppSearchAPI.h"

namespace searchclient {

// Sends the related-products search through the shared transport. The callback runs on the thread
// where the transport completed.
class KSAppSearchAPI : public AppSearchAPI {
 public:
  void fetchAppSearchData(const AppSearchRequestParams& requestParams, Callback callback) override;
};

}  // namespace searchclient
