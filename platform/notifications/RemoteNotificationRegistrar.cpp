/*
 * Keeps the device token as hexadecimal text in one file and hands it to the application when that
 * registers. A request runs through the main queue to deviceToken, which reads the file and makes
 * a token only if there is no usable one. Reading, making and replacing share one mutex, so
 * helpers called under it must not take it again.
 */
#include "platform/notifications/RemoteNotificationRegistrar.h"

#include <filesystem>
#include <mutex>

#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/ui/Application.h"

namespace platform::notifications {
namespace {

constexpr std::size_t kTokenLength = 32;

std::filesystem::path tokenFile() {
  return DeviceDirectory::root() / "System" / "RemoteNotificationDeviceToken";
}

// Text that is not hexadecimal or has the wrong length counts as no token: 64 digits decode to the
// 32 bytes needed, 62 digits to 31 and are refused.
std::optional<Data> tokenIn(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto token = crypto::Hex::decode(*text);
  if (!token || token->size() != kTokenLength) return std::nullopt;
  return token;
}

bool keep(const Data& token) {
  std::error_code error;
  PrivateFolder::create(tokenFile().parent_path(), error);
  // The folder's own error is not consulted; whether the token counts as kept rests on this write.
  return AtomicFile::write(tokenFile(), crypto::Hex::encode(token));
}

std::optional<Data> newToken() {
  auto token = crypto::secureRandomBytes(kTokenLength);
  // A token that could not be stored is not given out, since the next call would make a different
  // one.
  if (!token || !keep(*token)) return std::nullopt;
  return token;
}

// One token per device even when several threads ask first at once.
std::mutex& making() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void RemoteNotificationRegistrar::install(ui::Application& application) {
  // The application is captured by reference in both closures, so it must outlive any registration
  // still queued.
  application.setRemoteNotificationRegistrar([&application] {
    DispatchQueue::main()->async([&application] {
      if (const auto token = deviceToken()) {
        application.handleDeviceToken(*token);
      } else {
        application.handleRegistrationError(
            Error::withDescription(kErrorDomain, kNoDeviceToken, "No device token could be made."));
      }
    });
  });
}

std::optional<Data> RemoteNotificationRegistrar::deviceToken() {
  std::lock_guard lock(making());
  const auto stored = AtomicFile::read(tokenFile(), AtomicFile::kIdentifierBytes);
  if (auto token = tokenIn(stored)) return token;
  // A token that cannot be read now is still the one the servers know: it is not replaced.
  if (!stored && !AtomicFile::isMissing(tokenFile())) return std::nullopt;
  // Reached when the file is missing or its text is no valid token; in both cases the new token is
  // written in its place.
  return newToken();
}

bool RemoteNotificationRegistrar::replaceDeviceToken(const Data& token) {
  std::lock_guard lock(making());
  return token.size() == kTokenLength && keep(token);
}

}  // namespace platform::notifications
