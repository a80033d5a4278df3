/*
 * Collects a drop-down's options and settles its default as they arrive, then makes the module
 * from copies of what it holds.
 */
#include "search_ui/Filters/DropDownOptions.h"

namespace searchkit {

void DropDownOptions::addFixed(const FilterConstants::OptionList& fixed) {
  for (const auto& name : fixed.names) names_.push_back(name);
  for (const auto& [name, value] : fixed.namesToValues) namesToValues_[name] = value;
  settleDefault();
}

void DropDownOptions::add(const std::string& name, const std::optional<std::string>& value) {
  names_.push_back(name);
  if (value) {
    namesToValues_[name] = *value;
  } else {
    namesToValues_.erase(name);
  }
  settleDefault();
}

// Holds against later additions as long as both parts are non-empty, because settleDefault fills
// only empty ones.
void DropDownOptions::setDefault(std::string name, std::string value) {
  defaultName_ = std::move(name);
  defaultValue_ = std::move(value);
}

// Runs after each addition. Adding "A" without a value and then "B" with "2" leaves the default at
// "A" with an empty value; a later "A" with "5" sets that value to "5".
void DropDownOptions::settleDefault() {
  if (names_.empty()) return;
  if (defaultName_.empty()) defaultName_ = names_.front();
  if (!defaultValue_.empty()) return;
  // A first option without a value (a module with no query name) leaves the default value empty.
  const auto first = namesToValues_.find(names_.front());
  if (first != namesToValues_.end()) defaultValue_ = first->second;
}

std::shared_ptr<DropDownFilterModule> DropDownOptions::makeModule(std::string title,
                                                                  std::string serverKey) const {
  return std::make_shared<DropDownFilterModule>(std::move(title), std::move(serverKey),
                                                FilterNameAndValueModule(defaultName_, defaultValue_), names_,
                                                namesToValues_);
}

}  // namespace searchkit
