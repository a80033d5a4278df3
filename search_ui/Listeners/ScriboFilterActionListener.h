#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears Scribo's filter choices; called on the raiser's thread.
class ScriboFilterActionListener {
 public:
  virtual ~ScriboFilterActionListener() = default;
  virtual void didChangeOwnershipType() = 0;
  virtual void didChangeFileType() = 0;
  virtual void didChangeSortByOption(const std::string& sortOptionName) = 0;
};

}  // namespace searchkit
