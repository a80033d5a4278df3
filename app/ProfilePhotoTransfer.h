#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace keyvant {

// The account's photo on the profile-photo server, addressed for the account's data centre and
// authorised with that account's access token.
class ProfilePhotoTransfer {
 public:
  using PhotoCompletion = std::function<void(std::optional<platform::Data> photo)>;
  using UploadCompletion = std::function<void(std::optional<platform::Error> error)>;
  // The answer to a change of the photo of the account `kuid`.
  using ChangeCompletion = std::function<void(std::optional<platform::Error> error, const std::string& kuid)>;
  using TokenHandler =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;
  // Where the account's access token comes from: the single-sign-on framework's token call.
  using TokenSource = std::function<void(const std::optional<std::string>& kuid, TokenHandler handler)>;

  // The photo bytes; none on any failure, a token that came with an error included. Completes
  // once, on a background thread.
  static void fetch(const TokenSource& tokens, const std::optional<std::string>& kuid,
                    PhotoCompletion completion);
  // The photo of the account the change changes, through the accounts-server request layer: a
  // refused authorisation ends or keeps the session as any request's does, and a failure carries
  // the server's words. No error only when the server answers "status_code" 201. Completes once, on
  // the main queue.
  static void upload(ChangesUnderWay::Change& change, const std::optional<platform::Data>& jpeg,
                     ChangeCompletion completion);
  // No error only when the server answers "status_code" 201 or 204, for the account the change
  // changes. Completes once: a transport error on the URL loading queue, every other answer on the
  // main queue.
  static void remove(ChangesUnderWay::Change& change, const TokenSource& tokens, UploadCompletion completion);
};

}  // namespace keyvant
