/*
 * Checks that registering for remote notifications gives the app's delegate a 32-byte token that
 * belongs to the device. The fixture installs the registrar on the shared application, and a
 * helper registers, waits for the delegate and returns the newest token. The token is kept in a
 * file under the device directory, so the tests change devices by changing that directory, and
 * damage the token by overwriting the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/Hex.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/Error.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "tests/platform/notifications/NotificationFixture.h"

namespace ui = platform::ui;
using platform::Data;
using platform::notifications::RemoteNotificationRegistrar;

namespace {

class TokenRecordingDelegate : public ui::ApplicationDelegate {
 public:
  void didRegisterForRemoteNotifications(ui::Application&, const Data& token) override {
    tokens.push_back(token);
  }
  void didFailToRegisterForRemoteNotifications(ui::Application&, const platform::Error& error) override {
    failures.push_back(error);
  }

  std::vector<Data> tokens;
  std::vector<platform::Error> failures;
};

class DeviceRemoteNotificationRegistration : public notificationstest::NotificationFixture {
 protected:
  DeviceRemoteNotificationRegistration() {
    app.setDelegate(delegate);
    RemoteNotificationRegistrar::install(app);
  }

  // Registers as the app does and waits for the answer.
  Data registerApp() {
    // A test may register several times, so the wait looks for one token more than before, not
    // merely for any token.
    const auto before = delegate->tokens.size();
    app.registerForRemoteNotifications();
    // The delegate must not be called from inside the registration call itself; the token may come
    // only once the main queue is pumped.
    EXPECT_EQ(delegate->tokens.size(), before) << "the token came before the next main turn";
    pumpUntil([&] { return delegate->tokens.size() > before; });
    EXPECT_TRUE(delegate->failures.empty());
    // With no token at all this returns empty data, so the caller's comparison fails instead of
    // reading the end of an empty vector.
    return delegate->tokens.empty() ? Data{} : delegate->tokens.back();
  }

  static std::filesystem::path tokenFile() {
    // Worked out on each call, so it follows the device directory in force at that moment.
    return platform::DeviceDirectory::root() / "System" / "RemoteNotificationDeviceToken";
  }

  ui::Application& app = ui::Application::shared();
  std::shared_ptr<TokenRecordingDelegate> delegate = std::make_shared<TokenRecordingDelegate>();
};

TEST_F(DeviceRemoteNotificationRegistration, TheDelegateGetsThirtyTwoBytesThatStayTheSameForTheDevice) {
  const auto token = registerApp();

  EXPECT_EQ(token.size(), 32U);
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
  EXPECT_EQ(registerApp(), token);
  EXPECT_EQ(RemoteNotificationRegistrar::deviceToken(), token);
}

TEST_F(DeviceRemoteNotificationRegistration, AnotherDeviceGetsAnotherToken) {
  const auto token = registerApp();
  {
    // Stands in as another device until the end of the block; after it, the first device's stored
    // token must be found again.
    platform::TemporaryDeviceDirectory otherDevice;
    EXPECT_NE(registerApp(), token);
  }
  EXPECT_EQ(registerApp(), token);
}

TEST_F(DeviceRemoteNotificationRegistration, AnUnreadableStoredTokenIsReplacedByANewOne) {
  // Three kinds of damage: text that isn't hex, valid hex of only 2 bytes where 32 are needed, and
  // an empty file.
  for (const std::string damaged : {"not hex", "abcd", ""}) {
    std::filesystem::create_directories(tokenFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the registration reads it.
    std::ofstream(tokenFile(), std::ios::trunc) << damaged;

    const auto token = registerApp();

    EXPECT_EQ(token.size(), 32U) << damaged;
    EXPECT_EQ(RemoteNotificationRegistrar::deviceToken(), token) << damaged;
  }
}

}  // namespace
