#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// The account's password rules.
class PasswordPolicy {
 public:
  PasswordPolicy() = default;
  // From the launch-sync reply's "policies"."password_policy"; never fails.
  explicit PasswordPolicy(const nlohmann::json& json);

  std::optional<std::int64_t> minLength;
  std::optional<std::int64_t> maxLength;
  std::optional<std::int64_t> minNumerics;
  std::optional<std::int64_t> minSpecialChar;
  bool mixedCaseEnforced = false;
  // How many earlier passwords the new one must differ from.
  std::optional<std::int64_t> history;

  // The password hint, in English: the rules that are set and readable, none of them left half;
  // empty without one.
  std::string getPolicyDraft() const;

  static std::shared_ptr<PasswordPolicy> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
