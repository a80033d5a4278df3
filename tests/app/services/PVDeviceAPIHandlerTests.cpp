/*
 * Runs the device client against a local server that keeps accounts, tokens and devices, and
 * checks the requests sent as well as the state left on both sides. A typical test signs an
 * account in, calls a handler method with a probe as its completion, waits with awaitOnMain and
 * then reads the probe, the recorded requests and the server's devices. Where the server's own
 * reply would not do, answer puts a fixed body in its place, which lets the tables go through
 * replies of odd shapes. Several calls take a change made by change(...), which also says which
 * account they are for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/PVUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/ui/Application.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::KVKeyChainWrapper;
using keyvant::PVDeviceAPIHandler;

using keyvant::ChangesUnderWay;
using ReplyProbe = CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>, std::string>;
using PlainReplyProbe = CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>>;
using ProfileProbe = CompletionProbe<std::shared_ptr<keyvant::PVProfile>, std::optional<platform::Error>, std::string>;
using DevicesProbe = CompletionProbe<std::optional<std::vector<std::shared_ptr<keyvant::PVDevice>>>,
                                     std::optional<platform::Error>, std::string>;
using AppsProbe = CompletionProbe<std::optional<std::vector<std::shared_ptr<keyvant::PVApps>>>,
                                  std::optional<platform::Error>, std::string>;
using StatusProbe = CompletionProbe<bool, std::optional<platform::Error>, std::string>;
using UpdateProbe = CompletionProbe<std::optional<platform::Error>, std::string>;

const std::string kSelf = "/api/v1/account/self/user/self";
const std::string kAccountsBaseURL = "https://accounts.kelo.test";

class DeviceClientTest : public ServicesFixture {
 protected:
  // The account the requests go for.
  const std::string kuid = "1001";

  static PVDeviceAPIHandler& handler() { return *PVDeviceAPIHandler::shared(); }

  // The key text the sign-in keeps as "publicKey".
  static std::string storePublicKey() {
    const auto key = publicKeyOfThisDevice();
    // Has to be stored before registering, as the request body is expected to carry exactly this
    // text.
    KVKeyChainWrapper::setString(key, "publicKey");
    return key;
  }

  // Leaves the phone without a push token. Registration, launch sync and the update all depend on
  // one.
  static void forgetPushToken() {
    KVKeyChainWrapper::removeItemForKey("DeviceToken", kConfiguration.bundleService(),
                                        kConfiguration.extnGroup());
  }

  static void setDeviceName(const std::string& name) {
    // This is a copy, so the new name takes effect only once the device is set again.
    auto device = platform::ui::Application::shared().device();
    device.name = name;
    platform::ui::Application::shared().setDevice(device);
  }

  // An account the server knows with a valid access token, not yet signed in on the phone.
  void seedServerAccount(const std::string& kuid) {
    server().accounts().add({kuid, kuid + "@kelo.test", {}, {}, std::nullopt});
    // The token runs out one hour after the fixture's clock: 3'600'000 milliseconds.
    server().tokens().addAccessToken({kuid, accessTokenOf(kuid), clock->nowMilliseconds() + 3'600'000, {}});
  }

  PlainReplyProbe registerWith(const std::string& accessToken) {
    PlainReplyProbe probe;
    // The sign-in change names no account. The server learns whose device this is from the access
    // token alone.
    handler().registerCurrentDevice(*change(ChangesUnderWay::signIn()), accessToken, kAccountsBaseURL,
                                    probe.callback());
    awaitOnMain(probe);
    return probe;
  }

  nlohmann::json lastBodyTo(const std::string& path) {
    return nlohmann::json::parse(requestsTo(path).back().body);
  }

  // The server answers `path` with this body instead of its own.
  void answer(const std::string& method, const std::string& path, const std::string& body) {
    // The server calls this after answer has returned, so the body is captured by copy.
    kelo.accounts().handle(method, path, [body](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body = body;
      return response;
    });
  }

  // A second device of the account, signing with this phone's key from another push token.
  void registerTablet(const std::string& kuid) {
    localkelo::DeviceSeed tablet{kuid, "dt-tablet", "push-tablet", publicKeyOfThisDevice()};
    tablet.description.deviceName = "Tablet";
    server().registerDevice(tablet);
  }

  // Changes only the phone's record of the account. The server's devices stay as they are, which
  // lets a test bring the two out of step.
  static void setStoredDeviceToken(const std::string& kuid, const std::string& deviceToken) {
    const auto user = keyvant::PVUserHandler::shared()->getUser(kuid);
    user->device->deviceToken = deviceToken;
    user->save();
  }
};

// Registration: the body, "OldDeviceToken" and what the server keeps.

struct RegistrationCase {
  const char* name;
  // Without a value the stored push token is removed before the registration.
  std::optional<std::string> pushToken;
  std::optional<std::string> storedOldToken;
  std::string deviceName;
  // The Base32 form of the name's UTF-8 bytes, as the request carries it. "Test Phone" has 10
  // bytes, or 80 bits, which fill 16 characters of 5 bits without padding.
  std::string encodedName;
  // "old_device_token" as sent and as kept afterwards.
  std::optional<std::string> expectedOldToken;
};

class RegistrationTable : public DeviceClientTest, public ::testing::WithParamInterface<RegistrationCase> {};

// Runs one registration per row and checks it from three sides: the request, the "OldDeviceToken"
// item on the phone and the device the server keeps. Rows without a push token end early, since
// the server then has no device to compare.
TEST_P(RegistrationTable, SendsTheDeviceAndKeepsTheOldToken) {
  const auto& row = GetParam();
  seedServerAccount("5005");
  const auto publicKey = storePublicKey();
  if (row.pushToken) {
    keyvant::PVUtil::shared()->setDeviceToken(*row.pushToken);
  } else {
    forgetPushToken();
  }
  if (row.storedOldToken) KVKeyChainWrapper::setString(*row.storedOldToken, "OldDeviceToken");
  setDeviceName(row.deviceName);

  const auto probe = registerWith(accessTokenOf("5005"));

  const auto request = requestsTo(kSelf + "/device").at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-5005");
  // Registration goes out unsigned, with neither this header nor a query. The device token that
  // signed requests name is only handed out in the reply to this one.
  EXPECT_FALSE(request.header("K-Authorization"));
  EXPECT_TRUE(request.query.empty());
  // A missing push token is sent as an empty text, whereas a missing old token is left out of the
  // body altogether.
  nlohmann::json expected = {{"app_id", "com.kelo.inhouse.keyvant"},
                             {"public_key", publicKey},
                             {"device_name", row.encodedName},
                             {"device_token", row.pushToken.value_or("")},
                             {"os_version", "17.0"},
                             {"device_info", keyvant::UIDeviceExtension::modelName()},
                             {"device_type", "0"},
                             {"apns_mode", "PRD"},
                             {"app_version", "1.0"}};
  if (row.expectedOldToken) expected["old_device_token"] = *row.expectedOldToken;
  EXPECT_EQ(nlohmann::json::parse(request.body), nlohmann::json({{"device", expected}}));
  // With a push token, that token is both sent and kept as the old one, even where "old-push" was
  // stored before. Without one, the stored value stays as it was.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("OldDeviceToken"), row.expectedOldToken);

  const auto devices = server().devices().devicesOf("5005");
  if (!row.pushToken) {
    // The server takes no phone without a push token.
    EXPECT_TRUE(probe.value<1>());
    EXPECT_TRUE(devices.empty());
    return;
  }
  // Stops here on an error, because the lines below read the reply and the first device without
  // further checks.
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  ASSERT_EQ(devices.size(), 1u);
  // The server issues this token itself; it is not the push token, which is compared next.
  EXPECT_EQ((*probe.value<0>())["device"]["device_token"], devices[0].deviceToken);
  EXPECT_EQ(devices[0].pushToken, *row.pushToken);
  // The name went out as Base32 and the server keeps it decoded, so the plain name is expected
  // here.
  EXPECT_EQ(devices[0].description.deviceName, row.deviceName);
  EXPECT_EQ(devices[0].description.oldDeviceToken, row.expectedOldToken);
  EXPECT_TRUE(devices[0].isPrimary);
}

// The name with the two non-ASCII characters takes 14 bytes in UTF-8, because one of them needs
// two bytes and the other three. Its 112 bits fill 23 characters, and one "=" pads them to 24, a
// multiple of eight.
INSTANTIATE_TEST_SUITE_P(
    DeviceClient, RegistrationTable,
    ::testing::Values(RegistrationCase{"FirstRegistration", kPushToken, std::nullopt, "Test Phone",
                                       "KRSXG5BAKBUG63TF", kPushToken},
                      RegistrationCase{"PushTokenChanged", kPushToken, "old-push", "Test Phone",
                                       "KRSXG5BAKBUG63TF", kPushToken},
                      RegistrationCase{"NonAsciiNameIsPaddedBase32", kPushToken, kPushToken,
                                       "Zo\u00eb\u2019s Phone", "LJX4HK7CQCMXGICQNBXW4ZI=", kPushToken},
                      RegistrationCase{"NoPushTokenKeepsTheOldOne", std::nullopt, "old-push", "Test Phone",
                                       "KRSXG5BAKBUG63TF", "old-push"},
                      RegistrationCase{"NoPushTokenAndNoOldOne", std::nullopt, std::nullopt, "Test Phone",
                                       "KRSXG5BAKBUG63TF", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceClientTest, RegistrationWithADeadTokenIsRefused) {
  // The account exists and has a valid token of its own, so the refusal can only come from the
  // unknown token sent below.
  seedServerAccount("5005");
  storePublicKey();
  const auto probe = registerWith("at-unknown");
  ASSERT_TRUE(probe.value<1>());
  EXPECT_EQ(probe.value<1>()->code, 221);
  EXPECT_TRUE(server().devices().devicesOf("5005").empty());
}

TEST_F(DeviceClientTest, ANewRegistrationReplacesThePhonesOldOneAndSignsTheAccountsRequests) {
  signIn("1001");
  storePublicKey();
  const auto probe = registerWith(accessTokenOf("1001"));
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  const std::string newToken = (*probe.value<0>())["device"]["device_token"];
  const auto devices = server().devices().devicesOf("1001");
  // Signing in had already given the server a device for this phone. The new registration takes
  // its place, so there is still one device and not two.
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].deviceToken, newToken);
  EXPECT_TRUE(devices[0].isPrimary);

  // The server checks the account's signed requests against the key the phone registered.
  setStoredDeviceToken("1001", newToken);
  ProfileProbe profile;
  keyvant::PVUserPrefAPIHandler::shared()->fetchProfileDetails("1001", profile.callback());
  awaitOnMain(profile);
  EXPECT_FALSE(profile.value<1>());
  EXPECT_EQ(requestsTo(kSelf + "/profile").at(0).queryItem("device_token"), newToken);

  // Goes back to the token from the sign-in, which the server dropped with the old registration,
  // so the same request is now refused.
  setStoredDeviceToken("1001", deviceTokenOf("1001"));
  ProfileProbe stale;
  keyvant::PVUserPrefAPIHandler::shared()->fetchProfileDetails("1001", stale.callback());
  awaitOnMain(stale);
  ASSERT_TRUE(stale.value<1>());
  EXPECT_EQ(stale.value<1>()->code, 112);
}

// The update check: a record that describes this phone needs no update; any difference does.

struct UpdateCheckCase {
  const char* name;
  // Applied to a record that matches the phone, so that each row shows the effect of a single
  // difference.
  std::function<void(keyvant::PVUser&)> change;
  bool required;
};

class UpdateCheckTable : public DeviceClientTest, public ::testing::WithParamInterface<UpdateCheckCase> {};

// Builds the user by hand and stores it nowhere: the check compares the record it is given with
// the phone, so no account has to be signed in.
TEST_P(UpdateCheckTable, ComparesTheRecordWithThePhone) {
  setDeviceName("Zo\u00eb\u2019s Phone");
  keyvant::PVUser user("1001");
  user.APNSToken = kPushToken;
  user.device = std::make_shared<keyvant::PVDevice>();
  user.device->deviceName = "Zo\u00eb\u2019s Phone";
  user.device->deviceModel = keyvant::UIDeviceExtension::modelName();
  user.device->OSVersion = "17.0";
  user.device->appVersion = "1.0";
  GetParam().change(user);
  EXPECT_EQ(handler().isUpdateRequired(user), GetParam().required);
}

// The row with the Base32 name guards the boundary between the two forms: requests carry the
// encoded name, while the record must hold the plain one. A record that kept the encoded form
// would ask for an update at every check.
INSTANTIATE_TEST_SUITE_P(
    DeviceClient, UpdateCheckTable,
    ::testing::Values(
        UpdateCheckCase{"Matching", [](keyvant::PVUser&) {}, false},
        UpdateCheckCase{"NoDeviceRecord", [](keyvant::PVUser& user) { user.device.reset(); }, true},
        UpdateCheckCase{"NameStoredAsBase32",
                        [](keyvant::PVUser& user) { user.device->deviceName = "LJX4HK7CQCMXGICQNBXW4ZI="; },
                        true},
        UpdateCheckCase{"OtherModel", [](keyvant::PVUser& user) { user.device->deviceModel = "iPad"; }, true},
        UpdateCheckCase{"OtherSystem", [](keyvant::PVUser& user) { user.device->OSVersion = "16.4"; }, true},
        UpdateCheckCase{"OtherAppVersion", [](keyvant::PVUser& user) { user.device->appVersion = "0.9"; },
                        true},
        UpdateCheckCase{"NoAPNSToken", [](keyvant::PVUser& user) { user.APNSToken.reset(); }, true},
        UpdateCheckCase{"OtherAPNSToken", [](keyvant::PVUser& user) { user.APNSToken = "old-push"; }, true},
        UpdateCheckCase{"NoPushTokenStored",
                        [](keyvant::PVUser&) {
                          // This row changes the phone and not the record: the user still holds
                          // the push token, but the keychain no longer has one to compare it with.
                          KVKeyChainWrapper::removeItemForKey("DeviceToken", kConfiguration.bundleService(),
                                                              kConfiguration.extnGroup());
                        },
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

// Launch sync and update, against the server's state of the account and this phone.

TEST_F(DeviceClientTest, LaunchSyncAddressesAndSignsWithTheBase32PushTokenWhateverTheMigrationFlag) {
  signIn("1001");
  server().deviceState().setSecurity("1001", {.mode = 1, .modePref = 2});
  // The path holds the padded Base32 form of the push token: 20 characters and four "=" make 24, a
  // multiple of eight.
  const std::string path = kSelf + "/device/GBQTCYRSMMZWINDFGVTA====/launchsync";
  // Both values of the flag have to lead to the same request, which is why two equal ones are
  // expected below.
  for (const bool migrationRequired : {false, true}) {
    ReplyProbe probe;
    handler().launchSync(std::nullopt, "1001", migrationRequired, probe.callback());
    awaitOnMain(probe);
    ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
    const auto entry = (*probe.value<0>())["launchsync"][0];
    // The reply names the device twice, by the token the server issued and by the raw push token.
    EXPECT_EQ(entry["device_details"]["device_token"], deviceTokenOf("1001"));
    EXPECT_EQ(entry["device_details"]["raw_device_token"], kPushToken);
    EXPECT_EQ(entry["user_details"]["mode_pref"], 2);
  }
  const auto requests = requestsTo(path);
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    // Launch sync names the Base32 push token in its query as well, unlike the profile, update and
    // device calls, which name the token the server issued.
    EXPECT_EQ(request.queryItem("device_token"), "GBQTCYRSMMZWINDFGVTA====");
    EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-1001");
  }
}

TEST_F(DeviceClientTest, UpdateDescribesThePhoneAndTheNextLaunchSyncSettlesTheCheck) {
  signIn("1001");
  // The server's record still has the former name, so this difference alone makes the check ask
  // for an update.
  setDeviceName("Zo\u00eb\u2019s Phone");
  const auto handlerUser = keyvant::PVUserHandler::shared();
  ASSERT_TRUE(handler().isUpdateRequired(*handlerUser->getCurrentUser()));

  UpdateProbe update;
  handler().updateDeviceIfNeeded(*change(ChangesUnderWay::deviceDescription("1001")), update.callback());
  awaitOnMain(update);
  ASSERT_FALSE(update.value<0>()) << update.value<0>()->description();
  // The path addresses the device by its raw push token, while the query names the token the
  // server issued.
  const auto request = requestsTo(kSelf + "/device/" + kPushToken).at(0);
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.queryItem("device_token"), deviceTokenOf("1001"));
  EXPECT_EQ(nlohmann::json::parse(request.body),
            nlohmann::json({{"device",
                             {{"os_version", "17.0"},
                              {"device_info", keyvant::UIDeviceExtension::modelName()},
                              {"new_device_token", kPushToken},
                              {"device_name", "LJX4HK7CQCMXGICQNBXW4ZI="},
                              {"app_version", "1.0"}}}}));
  // The body carried the Base32 name; the server has to end up with the plain one for the check
  // further down to match.
  EXPECT_EQ(server().devices().find(deviceTokenOf("1001"))->description.deviceName, "Zo\u00eb\u2019s Phone");

  ReplyProbe sync;
  handler().launchSync(std::nullopt, "1001", false, sync.callback());
  awaitOnMain(sync);
  ASSERT_FALSE(sync.value<1>());
  // The launch sync reply brings back what the server now holds. Once it is stored, the check has
  // to find no difference, so the current user is read again afterwards.
  handlerUser->setLaunchSyncData("1001", *sync.value<0>());
  EXPECT_FALSE(handler().isUpdateRequired(*handlerUser->getCurrentUser()));
}

TEST_F(DeviceClientTest, WithoutAPushTokenLaunchSyncAndUpdateEndWithAnErrorAndSendNothing) {
  signIn("1001");
  // Comes after the sign-in, so the account itself is in order and the push token is the only
  // thing missing.
  forgetPushToken();
  ReplyProbe sync;
  handler().launchSync(std::nullopt, "1001", false, sync.callback());
  awaitOnMain(sync);
  EXPECT_TRUE(sync.value<1>());

  UpdateProbe update;
  handler().updateDeviceIfNeeded(*change(ChangesUnderWay::deviceDescription(kuid)), update.callback());
  awaitOnMain(update);
  EXPECT_TRUE(update.value<0>());
  // The calls have to fail on the phone itself: not a single request may reach the server.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

// The current account is no stand-in for one that is not signed in.
TEST_F(DeviceClientTest, ForAnAccountNotSignedInTheAccountCallsEndWithAnErrorAndSendNothing) {
  signIn("1001");
  // Hides the fixture's member of the same name, so the calls below go for an account that is not
  // signed in although another one is.
  const std::string kuid = "9999";
  UpdateProbe update;
  handler().updateDeviceIfNeeded(*change(ChangesUnderWay::deviceDescription(kuid)), update.callback());
  awaitOnMain(update);
  EXPECT_TRUE(update.value<0>());

  DevicesProbe list;
  handler().getAllDevices(kuid, list.callback());
  awaitOnMain(list);
  // A failure gives no list at all, so that it cannot be read as an account without devices.
  EXPECT_FALSE(list.value<0>());
  EXPECT_TRUE(list.value<1>());

  StatusProbe primary;
  handler().makePrimary(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", primary.callback());
  awaitOnMain(primary);
  EXPECT_FALSE(primary.value<0>());
  EXPECT_TRUE(primary.value<1>());

  StatusProbe removal;
  handler().deleteDevice(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", std::nullopt, removal.callback());
  awaitOnMain(removal);
  EXPECT_FALSE(removal.value<0>());
  EXPECT_TRUE(removal.value<1>());
  // Checked once for the four calls together, since one stray request from any of them would show
  // up here.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

// The account's devices.

TEST_F(DeviceClientTest, ListsTheAccountsDevicesInTheServersOrder) {
  signIn("1001");
  // Registered after this phone, so the server's order puts the tablet second.
  registerTablet("1001");
  DevicesProbe probe;
  handler().getAllDevices(kuid, probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>());
  // Throws if there is no list, which fails the test before the entries are read.
  const auto devices = probe.value<0>().value();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0]->deviceToken, deviceTokenOf("1001"));
  EXPECT_TRUE(devices[0]->isCurrentDevice);
  EXPECT_TRUE(devices[0]->isPrimary);
  EXPECT_EQ(devices[1]->deviceName, "Tablet");
  EXPECT_FALSE(devices[1]->isPrimary);
}

// A reply without the list, or with it in another shape, is one the phone could not read: never
// an account without devices. A list that is there and empty is empty.
TEST_F(DeviceClientTest, ADeviceListOfAnotherShapeCouldNotBeRead) {
  signIn("1001");
  // The three bodies lack the list, hold an object in its place, or hold a list with one entry
  // that is not an object. In the last one a single bad entry makes the whole list unreadable; the
  // good entry is not handed out alone.
  for (const char* body :
       {R"({"resource_name":"device","status_code":200})",
        R"({"resource_name":"device","status_code":200,"device":{"device_token":"a"}})",
        R"({"resource_name":"device","status_code":200,"device":[{"device_token":"a"},"b"]})"}) {
    // A later answer for the same path takes the place of the earlier one, so each round sees its
    // own body.
    answer("GET", kSelf + "/device", body);
    DevicesProbe probe;
    handler().getAllDevices(kuid, probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<0>()) << body;
    ASSERT_TRUE(probe.value<1>()) << body;
    EXPECT_EQ(probe.value<1>()->localizedDescription(), kUnreadableReply) << body;
  }
  answer("GET", kSelf + "/device", R"({"resource_name":"device","status_code":200,"device":[]})");
  DevicesProbe none;
  handler().getAllDevices(kuid, none.callback());
  awaitOnMain(none);
  EXPECT_FALSE(none.value<1>());
  EXPECT_EQ(none.value<0>().value().size(), 0u);
}

struct PrimaryReplyCase {
  const char* name;
  const char* body;
  // The first value the completion gets. The error stays empty in every row, refusals included.
  bool done;
};

class PrimaryReplyTable : public DeviceClientTest, public ::testing::WithParamInterface<PrimaryReplyCase> {};

TEST_P(PrimaryReplyTable, ReadsTheOutcome) {
  signIn("1001");
  // The reply is fixed, so the server does not need to know a tablet.
  answer("PUT", kSelf + "/device/dt-tablet/primary", GetParam().body);
  StatusProbe probe;
  handler().makePrimary(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", probe.callback());
  awaitOnMain(probe);
  EXPECT_EQ(probe.value<0>(), GetParam().done);
  EXPECT_FALSE(probe.value<1>());
}

// Where "deviceprimary" is present, only the boolean true counts as success; a missing status or
// the text "true" does not. Without that member the change counts as done, unless "primary"
// carries a message, which marks a refusal.
INSTANTIATE_TEST_SUITE_P(
    DeviceClient, PrimaryReplyTable,
    ::testing::Values(PrimaryReplyCase{"StatusTrue", R"({"deviceprimary":{"status":true}})", true},
                      PrimaryReplyCase{"StatusFalse", R"({"deviceprimary":{"status":false}})", false},
                      PrimaryReplyCase{"NoStatus", R"({"deviceprimary":{}})", false},
                      PrimaryReplyCase{"StatusAsText", R"({"deviceprimary":{"status":"true"}})", false},
                      PrimaryReplyCase{"Refused", R"({"primary":{"message":"Not allowed"}})", false},
                      PrimaryReplyCase{"RefusalOfAnotherShape", R"({"primary":{"code":1}})", true},
                      PrimaryReplyCase{"NeitherMember", R"({"status_code":200})", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceClientTest, MakePrimaryMovesTheRoleUnlessTheAccountRefuses) {
  signIn("1001");
  registerTablet("1001");
  // The server now turns the change down with a message. That is a regular outcome for the caller,
  // so false is expected without an error.
  server().deviceState().setPrimaryRefusal("1001",
                                           std::map<std::string, std::string>{{"message", "Wait a day"}});
  StatusProbe refused;
  handler().makePrimary(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", refused.callback());
  awaitOnMain(refused);
  EXPECT_FALSE(refused.value<0>());
  EXPECT_FALSE(refused.value<1>());
  EXPECT_FALSE(server().devices().find("dt-tablet")->isPrimary);

  // Lifts the refusal, so the same call can now succeed.
  server().deviceState().setPrimaryRefusal("1001", std::nullopt);
  StatusProbe moved;
  handler().makePrimary(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", moved.callback());
  awaitOnMain(moved);
  EXPECT_TRUE(moved.value<0>());
  EXPECT_TRUE(server().devices().find("dt-tablet")->isPrimary);
  // The role moves and is not shared: this phone has to lose it when the tablet gains it.
  EXPECT_FALSE(server().devices().find(deviceTokenOf("1001"))->isPrimary);
  // Takes the latest request, because the refused attempt went to the same path.
  const auto request = requestsTo(kSelf + "/device/dt-tablet/primary").back();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.queryItem("device_token"), deviceTokenOf("1001"));
}

TEST_F(DeviceClientTest, DeleteRemovesTheDeviceAndNamesTheNextPrimaryInTheQuery) {
  signIn("1001");
  registerTablet("1001");
  StatusProbe plain;
  handler().deleteDevice(*change(ChangesUnderWay::devices(kuid)), "dt-tablet", std::nullopt, plain.callback());
  awaitOnMain(plain);
  EXPECT_TRUE(plain.value<0>());
  EXPECT_FALSE(plain.value<1>());
  const auto request = requestsTo(kSelf + "/device/dt-tablet").at(0);
  // The deletion is announced by this header, which is what tells it apart from an update to the
  // same path.
  EXPECT_EQ(request.header("X-HTTP-Method-Override"), "DELETE");
  // Only the beginning is compared, as a nonce follows. With no next primary given, the query
  // starts directly with the device token.
  EXPECT_THAT(request.query, ::testing::StartsWith("device_token=dt-1001&nonce="));
  EXPECT_FALSE(server().devices().find("dt-tablet"));

  // The tablet was deleted above and has to exist again before it can take over the primary role.
  registerTablet("1001");
  StatusProbe handingOver;
  // The phone removes its own device here and names the tablet as the next primary, which puts
  // make_primary ahead of the device token in the query.
  handler().deleteDevice(*change(ChangesUnderWay::devices(kuid)), deviceTokenOf("1001"), "dt-tablet", handingOver.callback());
  awaitOnMain(handingOver);
  EXPECT_TRUE(handingOver.value<0>());
  EXPECT_THAT(requestsTo(kSelf + "/device/" + deviceTokenOf("1001")).at(0).query,
              ::testing::StartsWith("make_primary=dt-tablet&device_token=dt-1001&nonce="));
  EXPECT_TRUE(server().devices().find("dt-tablet")->isPrimary);

  StatusProbe unknown;
  handler().deleteDevice(*change(ChangesUnderWay::devices(kuid)), "dt-none", std::nullopt, unknown.callback());
  awaitOnMain(unknown);
  EXPECT_FALSE(unknown.value<0>());
  EXPECT_TRUE(unknown.value<1>());
}

// The launcher's apps: entries are kept when their texts carry the marker.

struct LauncherCase {
  const char* name;
  // The only entry in the reply, so the size of the resulting list tells whether it was kept.
  nlohmann::json app;
  bool listed;
};

class LauncherTable : public DeviceClientTest, public ::testing::WithParamInterface<LauncherCase> {};

// Signs nobody in, since the launcher list does not depend on a stored account. An entry that is
// filtered out leaves an empty list and no error.
TEST_P(LauncherTable, FiltersByTheMarker) {
  answer("POST", "/accounts/mobileapp/details",
         nlohmann::json{{"mobileapps", nlohmann::json::array({GetParam().app})}}.dump());
  AppsProbe probe;
  handler().getAppsForLauncher(*change(ChangesUnderWay::launcherApps("1001")), probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>());
  EXPECT_EQ(probe.value<0>().value().size(), GetParam().listed ? 1u : 0u);
}

// Each of the two members that is present as text has to contain the marker, at its start or its
// end. A marked name beside an unmarked description is therefore dropped. A member that is missing
// or is not text does not count, so an entry with neither of them is kept.
INSTANTIATE_TEST_SUITE_P(
    DeviceClient, LauncherTable,
    ::testing::Values(
        LauncherCase{"BothWithoutMarker", {{"app_name", "Quillo"}, {"description", "Notes"}}, false},
        LauncherCase{"BothWithMarker", {{"app_name", "Quillo???"}, {"description", "???Notes"}}, true},
        LauncherCase{"NeitherMember", {{"app_type", "1"}}, true},
        LauncherCase{"OnlyNameWithMarker", {{"app_name", "Quillo???"}, {"description", "Notes"}}, false},
        LauncherCase{"DescriptionNotText", {{"app_name", "Quillo???"}, {"description", 3}}, true},
        LauncherCase{"NameAloneWithoutMarker", {{"app_name", "Quillo"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceClientTest, LauncherAppsComeUnsignedFromTheProductionServer) {
  // The first app carries the marker in its name and its description, the second in neither, so
  // one of the two should remain.
  server().deviceState().setLauncherApps(
      {{"Quillo???", "Kelo Quillo", "Notes???", "1", "quillo", "Q", "Quillo"},
       {"Helpa", "Helpa", "Help", "1", "helpa", "H", "Helpa"}});
  AppsProbe probe;
  handler().getAppsForLauncher(*change(ChangesUnderWay::launcherApps("1001")), probe.callback());
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  const auto apps = probe.value<0>().value();
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(apps[0]->app_name, "Quillo???");
  const auto request = requestsTo("/accounts/mobileapp/details").at(0);
  // The body is form text and not JSON, unlike the bodies of the device calls.
  EXPECT_EQ(request.body, "deviceType=0");
  EXPECT_FALSE(request.header("Authorization"));
  EXPECT_FALSE(request.header("K-Authorization"));
  EXPECT_TRUE(request.query.empty());
}

TEST_F(DeviceClientTest, LauncherReplyWithoutAppsCouldNotBeRead) {
  // The status says success but the list is missing. That has to end as an error, not as a
  // launcher without apps.
  answer("POST", "/accounts/mobileapp/details", R"({"resource_name":"mobileapps","status_code":200})");
  AppsProbe probe;
  handler().getAppsForLauncher(*change(ChangesUnderWay::launcherApps("1001")), probe.callback());
  awaitOnMain(probe);
  EXPECT_FALSE(probe.value<0>());
  ASSERT_TRUE(probe.value<1>());
  EXPECT_EQ(probe.value<1>()->localizedDescription(), kUnreadableReply);

  answer("POST", "/accounts/mobileapp/details",
         R"({"resource_name":"mobileapps","status_code":200,"mobileapps":[]})");
  AppsProbe none;
  handler().getAppsForLauncher(*change(ChangesUnderWay::launcherApps("1001")), none.callback());
  awaitOnMain(none);
  // A list that is there and empty is a valid answer, so no error is expected.
  EXPECT_FALSE(none.value<1>());
  EXPECT_TRUE(none.value<0>().value().empty());
}

}  // namespace
}  // namespace servicestest
