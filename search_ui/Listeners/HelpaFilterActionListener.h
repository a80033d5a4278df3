#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears Helpa's filter choices; called on the raiser's thread.
class HelpaFilterActionListener {
 public:
  virtual ~HelpaFilterActionListener() = default;
  virtual void didChangeHelpaPortal() = 0;
  virtual void didChangeHelpaDepartment() = 0;
  virtual void didChangeHelpaModule() = 0;
  virtual void didChangeSortByOption(const std::string& sortOptionName) = 0;
};

}  // namespace searchkit
