#pragma once

namespace searchclient {

// The callout request family; its operations come with the callout download.
class CalloutAPI {
 public:
  virtual ~CalloutAPI() = default;
};

}  // namespace searchclient
