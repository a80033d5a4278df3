#pragma once

#include <string>

namespace kanalytics {

// Hears a privacy switch change from its row.
class KAPIIMTableViewCellDelegate {
 public:
  virtual ~KAPIIMTableViewCellDelegate() = default;
  virtual void didChangeStatus(bool status, const std::string& forType) = 0;
};

}  // namespace kanalytics
