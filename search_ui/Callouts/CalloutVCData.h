#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"

namespace searchclient {
class SearchResultsMetaData;
}

namespace searchkit {

class ResultViewModel;

// What a callout screen previews: the tapped row, its section's metadata, the service and the
// row view model. Making one will send the service's callout request; the callouts are still to
// come, so it keeps its arguments and sends nothing yet.
class CalloutVCData {
 public:
  CalloutVCData(platform::ui::IndexPath indexPath, std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData,
                std::string servicename, std::shared_ptr<ResultViewModel> resultViewModal)
      : indexPath(indexPath),
        resultMetaData(std::move(resultMetaData)),
        servicename(std::move(servicename)),
        resultViewModal(std::move(resultViewModal)) {}

  // Its row is the clicked position of the callout request.
  platform::ui::IndexPath indexPath;
  std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData;
  std::string servicename;
  std::shared_ptr<ResultViewModel> resultViewModal;
};

}  // namespace searchkit
