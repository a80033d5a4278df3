/*
 * Keeps one account's password rules in three forms: read from the launch-sync reply, saved in and
 * restored from the stored record, and joined into one English hint. The reply and the record use
 * different key names, so each reader matches only its own source. Missing counts stay absent all
 * the way through, and it is the hint that decides which counts can be shown.
 */
#include "app/MultiUserUtil/PasswordPolicy.h"

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"

namespace keyvant {

// Values are taken as sent, so a negative count is kept here and is left out only when the hint is
// built. A missing mixed-case flag counts as not enforced.
PasswordPolicy::PasswordPolicy(const nlohmann::json& json)
    : minLength(IncomingJSON::integer(json, "min_length")),
      maxLength(IncomingJSON::integer(json, "max_length")),
      minNumerics(IncomingJSON::integer(json, "min_numeric_chars")),
      minSpecialChar(IncomingJSON::integer(json, "min_special_chars")),
      mixedCaseEnforced(IncomingJSON::boolean(json, "mixed_case_enforced").value_or(false)),
      history(IncomingJSON::integer(json, "history")) {}

// Minimum length 8, one symbol, no numeric rule, mixed case and history 3 give "Include at least 8
// characters with 1 symbol(s), both upper and lower case letters and should not be same as
// previous 3 passwords". maxLength takes no part in the hint.
std::string PasswordPolicy::getPolicyDraft() const {
  // A count below zero is no rule this app can read: it is left out, as a missing one is.
  const auto readable = [](const std::optional<std::int64_t>& count) {
    // Zero passes, so only absent and negative counts are dropped.
    return count && *count >= 0 ? count : std::nullopt;
  };
  std::string rules;
  // Each rule joins the ones before it, or leads when none came: a rule left out leaves no joining
  // words behind.
  const auto add = [&rules](const char* joiner, const std::string& rule) {
    // With only two digits required, the joiner ", " is replaced by a space and the text becomes
    // "Include at least 2 number(s)".
    rules += (rules.empty() ? " " : joiner) + rule;
  };
  if (const auto count = readable(minLength)) add(" ", std::to_string(*count) + " characters");
  if (const auto count = readable(minSpecialChar)) add(" with ", std::to_string(*count) + " symbol(s)");
  if (const auto count = readable(minNumerics)) add(", ", std::to_string(*count) + " number(s)");
  if (mixedCaseEnforced) add(", ", "both upper and lower case letters");
  std::string draft = rules.empty() ? std::string() : "Include at least" + rules;
  // History is kept out of the list because it does not fit after "at least"; standing alone, it
  // opens the sentence with "Should".
  if (const auto count = readable(history)) {
    const auto rule = "not be same as previous " + std::to_string(*count) + " passwords";
    draft += draft.empty() ? "Should " + rule : " and should " + rule;
  }
  return draft;
}

std::shared_ptr<PasswordPolicy> PasswordPolicy::decode(const StoredRecordDecoder& container) {
  // Starts from an empty policy and fills it under the same keys that encode writes; a key changed
  // in one must change in the other.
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
  // Written even when false, since decode reads the flag without an "if present" form.
  container.encode("mixedCaseEnforced", mixedCaseEnforced);
  container.encodeIfPresent("history", history);
}

}  // namespace keyvant
