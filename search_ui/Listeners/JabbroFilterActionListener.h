#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears Jabbro's filter choices; called on the raiser's thread.
class JabbroFilterActionListener {
 public:
  virtual ~JabbroFilterActionListener() = default;
  virtual void didChangeSortByOption(const std::string& sortOptionName) = 0;
  virtual void didSelectDateRangeOptions() = 0;
  virtual void didSelectCustomDateRangeOption() = 0;
};

}  // namespace searchkit
