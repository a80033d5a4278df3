#pragma once

#include <cstdint>

namespace searchkit {

// The host hears Quillo's filter choices; called on the raiser's thread.
class QuilloFilterActionListener {
 public:
  virtual ~QuilloFilterActionListener() = default;
  virtual void didChangeQuilloAccount() = 0;
  virtual void didChangeFolder() = 0;
  virtual void didSearchAndSelectFolder() = 0;
  virtual void didChangeSearchInOption() = 0;
  virtual void didSelectDateRangeOptions() = 0;
  virtual void didSelectCustomDateRangeOption() = 0;
  virtual void didChangeTag() = 0;
  virtual void didSelectSearchWithAttachment() = 0;
  virtual void didSelectSearchWithReply() = 0;
  virtual void didSelectSearchWithFlag() = 0;
};

}  // namespace searchkit
