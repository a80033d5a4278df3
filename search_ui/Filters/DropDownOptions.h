#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Filters/DropDownFilterModule.h"

namespace searchkit {

// The options of one drop-down while they come in, fixed ones from the option list and stored
// rows after them. The first option that enters is the default: its name at once, its value as
// soon as the map holds one for that name; later options never change it.
class DropDownOptions {
 public:
  void addFixed(const FilterConstants::OptionList& fixed);
  // Without a value the name is listed with no map entry, and a value an earlier option of the
  // same name left is dropped.
  void add(const std::string& name, const std::optional<std::string>& value);
  // Each row in order, named by `name` and valued by `id` (a number as its decimal text); a row
  // without a name is left out.
  template <class Row, class Name, class Id>
  void addRows(const std::vector<std::shared_ptr<Row>>& rows, Name name, Id id) {
    for (const auto& row : rows) {
      const std::optional<std::string> shown = std::invoke(name, *row);
      if (shown) add(*shown, valueText(std::invoke(id, *row)));
    }
  }
  // Overrides the first-option rule (a flagged row chosen as the default).
  void setDefault(std::string name, std::string value);

  bool empty() const { return names_.empty(); }
  std::size_t size() const { return names_.size(); }
  const std::string& defaultValue() const { return defaultValue_; }

  std::shared_ptr<DropDownFilterModule> makeModule(std::string title, std::string serverKey) const;

 private:
  static std::string valueText(std::int64_t id) { return std::to_string(id); }
  static std::string valueText(std::string id) { return id; }
  void settleDefault();

  std::vector<std::string> names_;
  DropDownFilterModule::NamesToValues namesToValues_;
  std::string defaultName_;
  std::string defaultValue_;
};

}  // namespace searchkit
