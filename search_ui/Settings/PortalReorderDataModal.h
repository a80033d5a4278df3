#pragma once

#include <string>
#include <utility>

#include "search_ui/Settings/AppReorderDataModal.h"

namespace searchkit {

// A portal of a reorder list, by its display name; its row shows the name's initials on a badge.
class PortalReorderDataModal : public AppReorderDataModal {
 public:
  PortalReorderDataModal(std::string name, std::string portalID)
      : name_(std::move(name)), portalID_(std::move(portalID)) {}

  std::string name() const override { return name_; }
  void setName(std::string name) override { name_ = std::move(name); }
  const std::string& portalID() const { return portalID_; }
  void setPortalID(std::string portalID) { portalID_ = std::move(portalID); }

 private:
  std::string name_;
  std::string portalID_;
};

}  // namespace searchkit
