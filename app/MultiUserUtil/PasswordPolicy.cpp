#include "app/MultiUserUtil/PasswordPolicy.h"

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"

namespace keyvant {

PasswordPolicy::PasswordPolicy(const nlohmann::json& json)
    : minLength(IncomingJSON::integer(json, "min_length")),
      maxLength(IncomingJSON::integer(json, "max_length")),
      minNumerics(IncomingJSON::integer(json, "min_numeric_chars")),
      minSpecialChar(IncomingJSON::integer(json, "min_special_chars")),
      mixedCaseEnforced(IncomingJSON::boolean(json, "mixed_case_enforced").value_or(false)),
      history(IncomingJSON::integer(json, "history")) {}

std::string PasswordPolicy::getPolicyDraft() const {
  std::string draft = "Include at least";
  if (minLength) draft += " " + std::to_string(*minLength) + " characters";
  if (minSpecialChar) draft += " with " + std::to_string(*minSpecialChar) + " symbol(s)";
  if (minNumerics) draft += ", " + std::to_string(*minNumerics) + " number(s)";
  if (mixedCaseEnforced) draft += ", both upper and lower case letters";
  if (history) draft += " and should not be same as previous " + std::to_string(*history) + " passwords";
  return draft;
}

std::shared_ptr<PasswordPolicy> PasswordPolicy::decode(const StoredRecordDecoder& container) {
  auto policy = std::make_shared<PasswordPolicy>();
  policy->minLength = container.decodeInt64IfPresent("minLength");
  policy->maxLength = container.decodeInt64IfPresent("maxLength");
  policy->minNumerics = container.decodeInt64IfPresent("minNumerics");
  policy->minSpecialChar = container.decodeInt64IfPresent("minSpecialChar");
  policy->mixedCaseEnforced = container.decodeBool("mixedCaseEnforced");
  policy->history = container.decodeInt64IfPresent("history");
  return policy;
}

void PasswordPolicy::encode(StoredRecordEncoder& container) const {
  container.encodeIfPresent("minLength", minLength);
  container.encodeIfPresent("maxLength", maxLength);
  container.encodeIfPresent("minNumerics", minNumerics);
  container.encodeIfPresent("minSpecialChar", minSpecialChar);
  container.encode("mixedCaseEnforced", mixedCaseEnforced);
  container.encodeIfPresent("history", history);
}

}  // namespace keyvant
