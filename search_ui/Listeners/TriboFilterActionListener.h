#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears Tribo's filter choices; called on the raiser's thread.
class TriboFilterActionListener {
 public:
  virtual ~TriboFilterActionListener() = default;
  virtual void didChangeTriboPortal() = 0;
  virtual void didChangeSearchInOption() = 0;
  virtual void didChangeSortByOption(const std::string& sortOptionName) = 0;
  virtual void didSelectDateRangeOptions() = 0;
  virtual void didSelectCustomDateRangeOption() = 0;
};

}  // namespace searchkit
