#pragma once

#include <string>
#include <utility>

#include "search_ui/Settings/AppReorderDataModal.h"

namespace searchkit {

// A service of the order editor, by its service key.
class ServiceReorderDataModal : public AppReorderDataModal {
 public:
  explicit ServiceReorderDataModal(std::string serviceName) : name_(std::move(serviceName)) {}

  std::string name() const override { return name_; }
  void setName(std::string name) override { name_ = std::move(name); }

 private:
  std::string name_;
};

}  // namespace searchkit
