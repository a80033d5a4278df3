#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Nib.h"

namespace platform::ui {

// The app's nibs by name.
class NibRegistry {
 public:
  static NibRegistry& shared();

  void registerNib(const std::string& name, Nib::Factory factory);
  std::optional<Nib::Factory> factory(const std::string& name) const;
  // Every registered name, in order.
  std::vector<std::string> names() const;
  void reset() { factories_.clear(); }

 private:
  std::map<std::string, Nib::Factory> factories_;
};

}  // namespace platform::ui
