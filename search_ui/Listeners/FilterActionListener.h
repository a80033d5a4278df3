#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears the filter screen's buttons, for every service; called on the raiser's thread.
class FilterActionListener {
 public:
  virtual ~FilterActionListener() = default;
  virtual void didTapFilterIcon(const std::string& serviceName) = 0;
  virtual void didTapApplyFilter(const std::string& serviceName) = 0;
  virtual void didTapResetFilter(const std::string& serviceName) = 0;
};

}  // namespace searchkit
