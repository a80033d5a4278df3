#pragma once

#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"
#include "platform/ui/Color.h"

namespace searchkit {

// The host's customisation list and the framework's own, as start-up read them. A key the host
// sets wins over the framework's; a value of the wrong type counts as absent.
class SearchKitPropertyLists {
 public:
  SearchKitPropertyLists(platform::PropertyValue::Dictionary appInfoPropertyList,
                         platform::PropertyValue::Dictionary frameworkConfigPropertyList)
      : appInfoPropertyList_(std::move(appInfoPropertyList)),
        frameworkConfigPropertyList_(std::move(frameworkConfigPropertyList)) {}

  const platform::PropertyValue::Dictionary& appInfoPropertyList() const { return appInfoPropertyList_; }
  const platform::PropertyValue::Dictionary& frameworkConfigPropertyList() const {
    return frameworkConfigPropertyList_;
  }

  std::optional<std::string> string(const std::string& key) const;
  // A text of six hexadecimal digits; other texts give the system grey.
  std::optional<platform::ui::Color> color(const std::string& key) const;
  // Whole or fractional points.
  std::optional<float> size(const std::string& key) const;

 private:
  const platform::PropertyValue* value(const std::string& key) const;

  platform::PropertyValue::Dictionary appInfoPropertyList_;
  platform::PropertyValue::Dictionary frameworkConfigPropertyList_;
};

}  // namespace searchkit
