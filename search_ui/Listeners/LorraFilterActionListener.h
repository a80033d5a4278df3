#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears Lorra's filter choices; called on the raiser's thread.
class LorraFilterActionListener {
 public:
  virtual ~LorraFilterActionListener() = default;
  virtual void didChangeLorraType() = 0;
  virtual void didChnageLorraPortal() = 0;
  virtual void didChangeSortByOption(const std::string& sortOptionName) = 0;
  virtual void didSelectDateRangeOptions() = 0;
  virtual void didSelectCustomDateRangeOption() = 0;
};

}  // namespace searchkit
