/*
 * Turns a device object of the accounts server into a record, and moves that record to and from
 * the app's stored form. The two forms use different key names: the JSON constructor reads the
 * server's names such as "device_name", while decode and encode use the member names. Server data
 * passes through the constructor once, where gaps are filled with defaults; after that the stored
 * values are taken as they are.
 */
#include "app/MultiUserUtil/PVDevice.h"

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/DateFormatter.h"

namespace keyvant {
namespace {

// The server counts milliseconds; the text shows whole seconds, the milliseconds dropped.
std::string createdTimeText(const nlohmann::json& jsonDict) {
  const auto milliseconds = IncomingJSON::integer(jsonDict, "created_time");
  if (!milliseconds) return "";
  // Integer division cuts the last three digits before scaling back to milliseconds: 1704067199999
  // becomes 1704067199000.
  return platform::DateFormatter("d MMM yyyy,h:mm a").string(*milliseconds / 1000 * 1000);
}

}  // namespace

// A name that cannot be read shows as "---", other texts become empty, flags false and mode 0, so
// a default cannot be told from the same value sent by the server.
PVDevice::PVDevice(const nlohmann::json& jsonDict)
    : createdTime(createdTimeText(jsonDict)),
      deviceName(IncomingJSON::string(jsonDict, "device_name").value_or("---")),
      deviceModel(IncomingJSON::stringOrEmpty(jsonDict, "device_info")),
      deviceToken(IncomingJSON::stringOrEmpty(jsonDict, "device_token")),
      appVersion(IncomingJSON::stringOrEmpty(jsonDict, "app_version")),
      apnsMode(IncomingJSON::stringOrEmpty(jsonDict, "apns_mode")),
      OSVersion(IncomingJSON::stringOrEmpty(jsonDict, "os_version")),
      isVerified(IncomingJSON::boolean(jsonDict, "is_verified").value_or(false)),
      appId(IncomingJSON::stringOrEmpty(jsonDict, "app_id")),
      isPrimary(IncomingJSON::boolean(jsonDict, "is_primary").value_or(false)),
      isCurrentDevice(IncomingJSON::boolean(jsonDict, "is_current_device").value_or(false)),
      mode(IncomingJSON::integer(jsonDict, "mode").value_or(0)) {}

// A null record never matches. Records without a token both hold empty text there and so compare
// equal.
bool PVDevice::isEqual(const std::shared_ptr<const PVDevice>& other) const {
  return other && other->deviceToken == deviceToken;
}

// createdTime comes back as the text made when the server's reply was read, so a later change of
// locale or time zone does not alter it.
std::shared_ptr<PVDevice> PVDevice::decode(const StoredRecordDecoder& container) {
  auto device = std::make_shared<PVDevice>();
  device->createdTime = container.decodeString("createdTime");
  device->deviceName = container.decodeString("deviceName");
  device->deviceModel = container.decodeString("deviceModel");
  device->deviceToken = container.decodeString("deviceToken");
  device->appVersion = container.decodeString("appVersion");
  device->apnsMode = container.decodeString("apnsMode");
  device->OSVersion = container.decodeString("OSVersion");
  device->isVerified = container.decodeBool("isVerified");
  device->appId = container.decodeString("appId");
  device->isPrimary = container.decodeBool("isPrimary");
  device->isCurrentDevice = container.decodeBool("isCurrentDevice");
  device->mode = container.decodeInt64("mode");
  return device;
}

// The keys must stay the same as in decode, since records already stored are read back by these
// names.
void PVDevice::encode(StoredRecordEncoder& container) const {
  container.encode("createdTime", createdTime);
  container.encode("deviceName", deviceName);
  container.encode("deviceModel", deviceModel);
  container.encode("deviceToken", deviceToken);
  container.encode("appVersion", appVersion);
  container.encode("apnsMode", apnsMode);
  container.encode("OSVersion", OSVersion);
  container.encode("isVerified", isVerified);
  container.encode("appId", appId);
  container.encode("isPrimary", isPrimary);
  container.encode("isCurrentDevice", isCurrentDevice);
  container.encode("mode", mode);
}

}  // namespace keyvant
