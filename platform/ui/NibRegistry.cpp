/*
 * Keeps nib factories in one process-wide map keyed by name; registering a name again replaces its
 * factory.
 */
#include "platform/ui/NibRegistry.h"

namespace platform::ui {

NibRegistry& NibRegistry::shared() {
  static NibRegistry registry;
  return registry;
}

void NibRegistry::registerNib(const std::string& name, Nib::Factory factory) {
  factories_.insert_or_assign(name, std::move(factory));
}

std::optional<Nib::Factory> NibRegistry::factory(const std::string& name) const {
  auto found = factories_.find(name);
  if (found == factories_.end()) return std::nullopt;
  // Returns a copy, which stays callable after a reset or a new registration under the same name.
  return found->second;
}

std::vector<std::string> NibRegistry::names() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

}  // namespace platform::ui
