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
  using TokenHandler =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;
  // Where the account's access token comes from: the single-sign-on framework's token call.
  using TokenSource = std::function<void(const std::optional<std::string>& kuid, TokenHandler handler)>;

  // The photo bytes; none on any failure, a token that came with an error included. Completes
  // once, on a background thread.
  static void fetch(const TokenSource& tokens, const std::optional<std::string>& kuid,
                    PhotoCompletion completion);
  // No error only when the server answers "status_code" 201. Completes once, on a background
  // thread.
  static void upload(const TokenSource& tokens, const std::optional<std::string>& kuid,
                     const std::optional<platform::Data>& jpeg, UploadCompletion completion);
  // No error only when the server answers "status_code" 201 or 204. Completes once: a transport
  // error on the URL loading queue, every other answer on the main queue.
  static void remove(const TokenSource& tokens, const std::optional<std::string>& kuid,
                     UploadCompletion completion);
};

}  // namespace keyvant
