#pragma once

#include <map>
#include <memory>
#include <string>

#include "search_ui/Config/FieldUIConfig.h"

namespace searchkit {

// The drawing of one service's result rows, field key by field key.
class ServiceResultUIConfig {
 public:
  using FieldConfigs = std::map<std::string, std::shared_ptr<FieldUIConfig>>;

  const FieldConfigs& fieldsUIConfig() const { return fieldVsUIConfig; }
  void setFieldsUIConfig(FieldConfigs configs) { fieldVsUIConfig = std::move(configs); }
  // A later style for the same field replaces the earlier one.
  void addFieldUIConfig(const std::string& fieldName, std::shared_ptr<FieldUIConfig> fieldUIConfig) {
    fieldVsUIConfig[fieldName] = std::move(fieldUIConfig);
  }
  // None for a field the host did not style.
  std::shared_ptr<FieldUIConfig> getFieldUIConfig(const std::string& identifier) const {
    const auto found = fieldVsUIConfig.find(identifier);
    return found == fieldVsUIConfig.end() ? nullptr : found->second;
  }

  FieldConfigs fieldVsUIConfig;
};

}  // namespace searchkit
