#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// The account's profile.
class PVProfile {
 public:
  PVProfile() = default;
  // From the "profile" object of the accounts server's profile reply; never fails. The last name
  // is not part of that reply.
  explicit PVProfile(const nlohmann::json& json);

  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> displayName;
  std::optional<std::string> timeZone;
  std::optional<std::string> languageCode;
  // The localised text of genderCode.
  std::optional<std::string> gender;
  // 0 male, 1 female, anything else: prefers not to say.
  std::optional<std::int64_t> genderCode;
  std::optional<std::string> countryCode;

  // Display names in the current locale; the code itself when the locale has none, empty
  // without a code.
  std::string country() const;
  std::string language() const;
  // The display name when it is not empty, else first and last name run together.
  std::string fullName() const;

  static std::shared_ptr<PVProfile> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
