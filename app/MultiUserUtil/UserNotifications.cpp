/*
 * Turns an account alert from a push payload into a record that can be stored and read back. The
 * constructor checks the payload's category, splits its "rfid" text into name and value pairs and
 * passes each to apply, which fills the matching field. Anything unsuitable is skipped, so a field
 * may stay absent. dateString and date are never filled from a push, only from a stored record.
 */
#include "app/MultiUserUtil/UserNotifications.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/Utils/IncomingJSON.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "app/Utils/TextComponents.h"
#include "platform/foundation/PercentEncoding.h"

namespace keyvant {
namespace {

// The whole text as a finite number; infinities and NaN could never be stored, so they count as
// no number at all.
std::optional<double> finiteNumber(std::string_view text) {
  // std::from_chars does not accept a leading plus sign, so one is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end check refuses trailing text: "12x" parses as 12 but stops before the "x". from_chars
  // also accepts "inf" and "nan", which is why isfinite is needed.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

UserNotifications::UserNotifications(const nlohmann::json& payload) {
  const auto* aps = IncomingJSON::object(payload, "aps");
  // A missing category also compares unequal, so such a payload leaves each field absent.
  if (aps == nullptr || IncomingJSON::string(*aps, "category") != "ALERT_PUSH") return;
  const auto rfid = IncomingJSON::string(payload, "rfid");
  if (!rfid) return;
  // Splitting comes before percent-decoding, so an encoded "&" or "=" inside a value cannot break
  // the pair. When a name repeats, the later usable value replaces the earlier one.
  for (const auto piece : TextComponents::separatedBy(*rfid, '&')) {
    // A piece such as "a=b=c" splits into three parts and is skipped whole.
    const auto pair = TextComponents::separatedBy(piece, '=');
    if (pair.size() != 2) continue;
    // Values arrive percent-encoded; one that does not decode is kept as sent.
    apply(std::string(pair[0]), platform::PercentEncoding::decodeOrKeep(pair[1]));
  }
}

// Names must match exactly, and unknown ones are ignored.
void UserNotifications::apply(const std::string& name, const std::string& value) {
  if (name == "sub_category") {
    // Only a single digit from 0 to 3 is taken: "2" becomes raw value 2, while "12" or "7" leaves
    // type as it was.
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '3')
      type = NotificationTypeFromRawValue(value[0] - '0');
  } else if (name == "mode") {
    mode = value;
  } else if (name == "country") {
    country = value;
  } else if (name == "device_name") {
    deviceName = value;
  } else if (name == "browser") {
    browser = value;
  } else if (name == "location") {
    location = value;
  } else if (name == "kuid") {
    kuid = value;
  } else if (name == "time") {
    // Unlike a bad sub_category, an unreadable time clears a value set by an earlier pair.
    time = finiteNumber(value);
  }
}

std::shared_ptr<UserNotifications> UserNotifications::decode(const StoredRecordDecoder& container) {
  auto alert = std::make_shared<UserNotifications>();
  // The raw value goes through the same conversion as a push's sub_category.
  alert->type = container.decodeRawValueIfPresent("type", NotificationTypeFromRawValue);
  alert->dateString = container.decodeStringIfPresent("dateString");
  alert->kuid = container.decodeStringIfPresent("kuid");
  alert->date = container.decodeStringIfPresent("date");
  alert->browser = container.decodeStringIfPresent("browser");
  alert->location = container.decodeStringIfPresent("location");
  alert->time = container.decodeDoubleIfPresent("time");
  alert->mode = container.decodeStringIfPresent("mode");
  alert->country = container.decodeStringIfPresent("country");
  alert->deviceName = container.decodeStringIfPresent("deviceName");
  return alert;
}

void UserNotifications::encode(StoredRecordEncoder& container) const {
  // rawValue needs an actual type, so an absent one writes no key.
  if (type) container.encode("type", rawValue(*type));
  container.encodeIfPresent("dateString", dateString);
  container.encodeIfPresent("kuid", kuid);
  container.encodeIfPresent("date", date);
  container.encodeIfPresent("browser", browser);
  container.encodeIfPresent("location", location);
  container.encodeIfPresent("time", time);
  container.encodeIfPresent("mode", mode);
  container.encodeIfPresent("country", country);
  container.encodeIfPresent("deviceName", deviceName);
}

}  // namespace keyvant
