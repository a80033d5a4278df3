#pragma once

#include <string>

namespace searchkit {

// One item of the order editor; for a service, `name` is its service key, which is what is stored.
class AppReorderDataModal {
 public:
  virtual ~AppReorderDataModal() = default;

  virtual std::string name() const = 0;
  virtual void setName(std::string name) = 0;
};

}  // namespace searchkit
