#pragma once

#include <optional>
#include <string>
#include <utility>

namespace searchkit {

// The signed-in user as the host describes it. `kuid` is the decimal text of the user id; "-1"
// means the host has no user to give yet.
class KOSCurrentUser {
 public:
  KOSCurrentUser(std::string kuid, std::string email, std::string displayName,
                 std::optional<std::string> photoURL)
      : kuid(std::move(kuid)),
        email(std::move(email)),
        displayName(std::move(displayName)),
        photoURL(std::move(photoURL)) {}

  std::string kuid;
  std::string email;
  std::string displayName;
  std::optional<std::string> photoURL;
};

}  // namespace searchkit
