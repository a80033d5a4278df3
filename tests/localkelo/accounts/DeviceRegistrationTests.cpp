/*
 * Registers, updates, syncs and removes phones through the server's HTTP paths, then reads the
 * service's device registry to see what really changed. One group posts bad bodies from a table;
 * the other acts as the fixture's phone, sending an access token and a signature made with that
 * phone's key. A signature covers particular tokens, so a test that changes a token or path signs
 * again to match. Extra phones are seeded straight through service().registerDevice.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/accounts/DeviceRegistry.h"
#include "platform/foundation/Base32.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

const std::string kDevicePath = "/api/v1/account/self/user/self/device";

// What the app cannot send: bodies the registration must refuse without registering anything.

struct RefusedRegistration {
  const char* name;
  std::string body;
};

class RefusedRegistrationTable : public AccountsServerFixture,
                                 public ::testing::WithParamInterface<RefusedRegistration> {};

// The fixture's phone is registered from the start, so a body that slipped through would make the
// count 2 instead of 1.
TEST_P(RefusedRegistrationTable, RegistersNothing) {
  const auto reply =
      send("POST", kDevicePath, {{"Authorization", "Kelo-oauthtoken at-1001"}}, GetParam().body);
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.json["errors"][0]["code"], "Z150");
  EXPECT_EQ(service().devices().devicesOf(kKuid).size(), 1u);
}

// The body that bodyWith alters. It has to be acceptable as it stands, or a row could be refused
// for a second reason; the listener test below posts it unchanged and expects 201.
nlohmann::json validDevice() {
  return {{"public_key",
           AccountsServerFixture::subjectPublicKeyInfo(*AccountsServerFixture::otherKey().publicKey)},
          {"device_token", "push-new"},
          {"device_name", "KRSXG5BAKBUG63TF"}};
}

// Null takes the member out and another value replaces or adds it, so a row differs from the valid
// body in one member: bodyWith("public_key", nullptr) sends no key, while bodyWith("os_version",
// 17) adds a member validDevice lacks.
std::string bodyWith(const char* key, const nlohmann::json& value) {
  auto device = validDevice();
  if (value.is_null()) {
    device.erase(key);
  } else {
    device[key] = value;
  }
  return nlohmann::json{{"device", device}}.dump();
}

INSTANTIATE_TEST_SUITE_P(
    DeviceRegistration, RefusedRegistrationTable,
    ::testing::Values(RefusedRegistration{"NotJson", "device"},
                      RefusedRegistration{"DeviceNotAnObject", R"({"device":"phone"})"},
                      RefusedRegistration{"NoPublicKey", bodyWith("public_key", nullptr)},
                      RefusedRegistration{"EmptyPushToken", bodyWith("device_token", "")},
                      RefusedRegistration{"KeyNotRsa", bodyWith("public_key", "AAAA")},
                      RefusedRegistration{"NameNotBase32", bodyWith("device_name", "Test Phone")},
                      RefusedRegistration{"MemberNotText", bodyWith("os_version", 17)}),
    [](const auto& info) { return std::string(info.param.name); });

class DeviceEndpointsOfAPhone : public AccountsServerFixture {};

TEST_F(DeviceEndpointsOfAPhone, UpdateMovesTheRegistrationToANewPushToken) {
  const auto body =
      nlohmann::json{{"device", {{"new_device_token", "push-next"}, {"app_version", "2.0"}}}}.dump();
  const auto moved = sendSigned("PUT", kDevicePath + "/push-1001", body);
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(service().devices().find(kDeviceToken)->pushToken, "push-next");

  // From then on the phone signs over its new token, at the new token's path.
  const auto signature = sign(kDeviceToken, "push-next", *deviceKey().privateKey);
  const auto again =
      send("PUT", kDevicePath + "/push-next?" + signature.query,
           {{"K-Authorization", signature.header}, {"Authorization", "Kelo-oauthtoken at-1001"}},
           R"({"device":{"app_version":"2.1"}})");
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(service().devices().find(kDeviceToken)->description.appVersion, "2.1");
}

TEST_F(DeviceEndpointsOfAPhone, UpdateOfAnotherPhonesPathIsRefused) {
  // This phone belongs to the same account, so the access token fits both and the refusal has to
  // come from the path not being the signing phone's.
  service().registerDevice({kKuid, "dt-other", "push-other", subjectPublicKeyInfo(*otherKey().publicKey)});
  const auto reply = sendSigned("PUT", kDevicePath + "/push-other", R"({"device":{"app_version":"9"}})");
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(service().devices().find("dt-other")->description.appVersion, "");
}

TEST_F(DeviceEndpointsOfAPhone, LaunchSyncNeedsThePathsTokenInTheQuery) {
  // The path carries the push token in Base32. Both requests sign with the same key and push
  // token: signing over kDeviceToken gives 403, signing over the encoded text gives 200.
  const std::string encoded = platform::Base32::encode(platform::dataFromString(kPushToken));
  const auto path = kDevicePath + "/" + encoded + "/launchsync";
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  const auto reply =
      send("GET", path + "?" + signature.query,
           {{"K-Authorization", signature.header}, {"Authorization", "Kelo-oauthtoken at-1001"}});
  EXPECT_EQ(reply.status, 403);

  const auto encodedSignature = sign(encoded, kPushToken, *deviceKey().privateKey);
  const auto synced =
      send("GET", path + "?" + encodedSignature.query,
           {{"K-Authorization", encodedSignature.header}, {"Authorization", "Kelo-oauthtoken at-1001"}});
  EXPECT_EQ(synced.status, 200) << synced.body;
}

TEST_F(DeviceEndpointsOfAPhone, DeleteNamingAnUnknownSuccessorRemovesNothing) {
  service().registerDevice({kKuid, "dt-other", "push-other", subjectPublicKeyInfo(*otherKey().publicKey)});
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  // The override header turns this POST into a DELETE. The successor has to be checked before
  // anything is removed, since dt-other must still exist and the fixture's phone must still be
  // primary afterwards.
  const auto reply = send("POST", kDevicePath + "/dt-other?make_primary=dt-none&" + signature.query,
                          {{"K-Authorization", signature.header},
                           {"Authorization", "Kelo-oauthtoken at-1001"},
                           {"X-HTTP-Method-Override", "DELETE"}});
  EXPECT_EQ(reply.status, 400);
  EXPECT_TRUE(service().devices().find("dt-other"));
  EXPECT_TRUE(service().devices().find(kDeviceToken)->isPrimary);
}

TEST_F(DeviceEndpointsOfAPhone, TheListenerHearsEachPhonesRegistrationOnceRegisteredButNoSeedOrRefusal) {
  std::mutex mutex;
  std::vector<RegisteredDevice> heard;
  // The listener refers to this test's locals, so no registration may reach it once the body has
  // returned.
  service().deviceState().setRegistrationListener([&](const RegisteredDevice& device) {
    std::lock_guard lock(mutex);
    // Registered already, so that the listener can build on it.
    EXPECT_TRUE(service().devices().find(device.deviceToken));
    heard.push_back(device);
  });
  service().registerDevice({kKuid, "dt-seeded", "push-seeded", subjectPublicKeyInfo(*otherKey().publicKey)});
  const auto refused =
      send("POST", kDevicePath, {{"Authorization", "Kelo-oauthtoken at-1001"}}, bodyWith("public_key", "AAAA"));
  ASSERT_EQ(refused.status, 400);

  const auto registered = send("POST", kDevicePath, {{"Authorization", "Kelo-oauthtoken at-1001"}},
                               nlohmann::json{{"device", validDevice()}}.dump());
  ASSERT_EQ(registered.status, 201) << registered.body;
  std::lock_guard lock(mutex);
  // Of the three registrations tried, the seed bypassed HTTP and the second was refused, which
  // leaves one to be heard.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kuid, kKuid);
  EXPECT_EQ(heard[0].pushToken, "push-new");
}

}  // namespace
}  // namespace localkelo::testing
