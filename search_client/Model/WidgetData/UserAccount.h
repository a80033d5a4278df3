#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace searchclient {

// The signed-in user as the widget-data reply describes it.
struct UserAccount {
  std::int64_t accountKUID = -1;
  std::int64_t accountKOID = -1;
  std::string email;
  std::string firstName;
  std::string lastName;
  std::string displayName;
  std::string countryCode;
  std::string preferredLangCode;
  std::string timezone;
  std::string genderCode;

  // Absent without a numeric "userKUID"; any other member of another JSON type takes its default.
  static std::optional<UserAccount> fromDictionary(const nlohmann::json& dictionary);
};

}  // namespace searchclient
