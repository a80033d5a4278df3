#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears the callouts' taps; called on the raiser's thread.
class CalloutActionListener {
 public:
  virtual ~CalloutActionListener() = default;
  virtual void onShowMoreMetaData(const std::string& serviceName) = 0;
  virtual void onAttachmentPreview(const std::string& serviceName) = 0;
  virtual void onAttachmentDownload(const std::string& serviceName) = 0;
};

}  // namespace searchkit
