#pragma once

#include <string>

namespace keyvant {

// The notifications the phone holds of sign-in requests, for the app and its extension alike.
class SignInNotifications {
 public:
  // Takes the notifications of the request `tokenId` off the phone, pending and delivered, and no
  // other: a request decided already can no longer be answered from them.
  static void removeRequest(const std::string& tokenId);
};

}  // namespace keyvant
