#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace keyvant {

// The account's photo on the profile-photo server, addressed for the account's data centre and
// authorised with that account's access token.
class ProfilePhotoTransfer {
 public:
  using PhotoCompletion = std::function<void(std::optional<platform::Data> photo)>;
  using UploadCompletion = std::function<void(std::optional<platform::Error> error)>;

  // The photo bytes; none on any failure. Completes once, on a background thread.
  static void fetch(const std::optional<std::string>& kuid, PhotoCompletion completion);
  // No error only when the server answers "status_code" 201. Completes once, on a background
  // thread.
  static void upload(const std::optional<std::string>& kuid, const std::optional<platform::Data>& jpeg,
                     UploadCompletion completion);
};

}  // namespace keyvant
