#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/Callout/AbstractCalloutResult.h"

namespace searchclient {

struct SalixFieldData {
  std::string displayLabel;
  std::string displayValue;

  bool operator==(const SalixFieldData&) const = default;
};

// A sales record as rows of a label and a value: the important fields and the others.
class SalixCallout : public AbstractCalloutResult {
 public:
  SalixCallout() = default;
  // Fields come in the decoded object's order, by label; a field with an empty label or value is
  // left out.
  explicit SalixCallout(const nlohmann::json& dictionary);

  // The label of the field that titles a record of the module; empty for a module not known.
  static std::string getTitleFieldName(const std::string& moduleName);

  std::vector<SalixFieldData> impFields;
  std::vector<SalixFieldData> extraFields;
};

}  // namespace searchclient
