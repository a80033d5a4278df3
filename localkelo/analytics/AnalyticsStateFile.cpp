/*
 * Saves an analytics service's registrations and feedback reports as one JSON document and puts
 * them back later. The encode and decode functions come in pairs that must agree on key names and
 * on which keys may be left out. Decoding is strict and reports trouble by throwing; restore
 * catches that, has the file set aside and leaves the service untouched. snapshot builds the text
 * from copies the service hands out, and save writes it to the file.
 */
#include "localkelo/analytics/AnalyticsStateFile.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "localkelo/UnreadableState.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PrivateFolder.h"

namespace localkelo {
namespace {

using nlohmann::json;

// restore takes no other number, so raising this makes it set aside every file written with the
// old one.
constexpr int kAnalyticsStateFormat = 1;
constexpr const char* kAnalyticsServerName = "Kelo analytics server";
// Ids are counted up from a few thousand: anything near the end of the integers is no id of ours,
// and counting on from it would overflow.
constexpr std::int64_t kMaxRegistrationId = std::int64_t{1} << 53;

// Throws for anything missing or of another type: integers only from integer values.
std::int64_t stateInteger(const json& object, const char* key) {
  // at throws for a missing key, and restore handles that like any other unreadable value.
  const auto& value = object.at(key);
  // A number written with a fraction is refused even when it is whole: 5001 passes, 5001.0 does
  // not.
  if (!value.is_number_integer()) throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
  return value.get<std::int64_t>();
}

std::int64_t registrationId(const json& object, const char* key) {
  const auto value = stateInteger(object, key);
  // Zero is allowed, as a user registered without a known device has the "deviceId" 0. The upper
  // limit itself still passes and leaves ample room for the one that restoreRegistrations adds.
  if (value < 0 || value > kMaxRegistrationId) throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
  return value;
}

std::string stateText(const json& object, const char* key) {
  const auto& value = object.at(key);
  if (!value.is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
  return value.get<std::string>();
}

// Only JSON's own true and false count; 1 or "true" throws.
bool stateFlag(const json& value) {
  if (!value.is_boolean()) throw std::invalid_argument("a flag is not true or false");
  return value.get<bool>();
}

json encodeRegisteredDevice(const AnalyticsService::Device& device) {
  return {{"id", device.id}, {"uuid", device.uuid}, {"deviceInfo", device.deviceInfo},
          {"trackingOff", device.trackingOff}};
}

AnalyticsService::Device decodeRegisteredDevice(const json& device) {
  // The values are matched to Device's members by position, so a change to the order there must be
  // repeated here.
  return {registrationId(device, "id"), stateText(device, "uuid"), stateText(device, "deviceInfo"), stateFlag(device.at("trackingOff"))};
}

json encodeRegisteredUser(const AnalyticsService::User& user) {
  json encoded = {{"kauid", user.kauid}, {"mam", user.mam}, {"deviceId", user.deviceId}};
  // Left out when the user never chose, which keeps "no choice yet" apart from an explicit false.
  // decodeRegisteredUser turns the missing key back into nullopt.
  if (user.optStatus) encoded["optStatus"] = *user.optStatus;
  return encoded;
}

AnalyticsService::User decodeRegisteredUser(const json& user) {
  AnalyticsService::User decoded{registrationId(user, "kauid"), stateText(user, "mam"), registrationId(user, "deviceId"), std::nullopt};
  if (user.contains("optStatus")) decoded.optStatus = stateFlag(user.at("optStatus"));
  return decoded;
}

// Only a missing key gives nullopt. A key that is there with null or a number throws, and an empty
// text stays an empty text.
std::optional<std::string> optionalStateText(const json& object, const char* key) {
  if (!object.contains(key)) return std::nullopt;
  return stateText(object, key);
}

// The counterpart of optionalStateText: nothing is written for an absent text, since a null would
// be refused on reading.
void putOptionalText(json& object, const char* key, const std::optional<std::string>& text) {
  if (text) object[key] = *text;
}

json encodeFeedbackReport(const FeedbackService::Report& report) {
  json encoded = {{"id", report.id}, {"feedinfo", report.feedinfo}, {"report", report.report}};
  putOptionalText(encoded, "mam", report.mam);
  putOptionalText(encoded, "guestmam", report.guestmam);
  putOptionalText(encoded, "tag", report.tag);
  putOptionalText(encoded, "dyninfo", report.dyninfo);
  return encoded;
}

FeedbackService::Report decodeFeedbackReport(const json& report) {
  FeedbackService::Report decoded;
  decoded.id = registrationId(report, "id");
  decoded.feedinfo = stateText(report, "feedinfo");
  decoded.report = stateText(report, "report");
  decoded.mam = optionalStateText(report, "mam");
  decoded.guestmam = optionalStateText(report, "guestmam");
  decoded.tag = optionalStateText(report, "tag");
  decoded.dyninfo = optionalStateText(report, "dyninfo");
  return decoded;
}

// Decodes a list entry by entry with the given function, keeping the order. One bad entry throws
// and so rejects the whole file; a missing key does as well, which is why even an empty list has
// to be written.
template <class Record, class Decode>
std::vector<Record> decodeRegistrations(const json& state, const char* key, Decode decode) {
  const auto& list = state.at(key);
  if (!list.is_array()) throw std::invalid_argument(std::string("\"") + key + "\" is not a list");
  std::vector<Record> records;
  for (const auto& each : list) records.push_back(decode(each));
  return records;
}

}  // namespace

// True means the service can go on: either the file was restored or there was none, as on a first
// start. False means a file was there but could not be used, with the explanation put in
// "unreadable" unless that is null.
bool AnalyticsStateFile::restore(AnalyticsService& service, std::string* unreadable) const {
  std::error_code missing;
  // The overload with an error code is used so that a failed check does not throw.
  if (!std::filesystem::exists(file_, missing)) return true;
  std::vector<AnalyticsService::Device> devices;
  std::vector<AnalyticsService::User> users;
  FeedbackService::Numbering numbering;
  std::string said;
  const auto contents = UnreadableState::read(file_, kAnalyticsServerName, stateBytes_, said);
  if (!contents) {
    if (unreadable) *unreadable = std::move(said);
    return false;
  }
  try {
    const auto state = platform::BoundedJSON::parse(*contents);
    if (state.is_discarded() || !state.is_object()) throw std::invalid_argument("it is not a JSON object");
    if (stateInteger(state, "format") != kAnalyticsStateFormat) throw std::invalid_argument("an unknown format");
    devices = decodeRegistrations<AnalyticsService::Device>(state, "devices", decodeRegisteredDevice);
    users = decodeRegistrations<AnalyticsService::User>(state, "users", decodeRegisteredUser);
    // Kept since reports are numbered on from a start to the next; a file from before holds none.
    if (state.contains("feedback")) {
      const auto& feedback = state.at("feedback");
      if (!feedback.is_object()) throw std::invalid_argument("\"feedback\" is not an object");
      // The next report id is stored on its own, while the next device and user ids are worked out
      // from the highest ones restored.
      numbering.nextId = registrationId(feedback, "nextId");
      numbering.reports =
          decodeRegistrations<FeedbackService::Report>(feedback, "reports", decodeFeedbackReport);
    }
  } catch (const std::exception& problem) {
    // Reached from any throw above. The results so far are only in local variables, so nothing
    // half-read gets into the service.
    said = UnreadableState::setAside(file_, kAnalyticsServerName, problem.what());
    if (unreadable) *unreadable = std::move(said);
    return false;
  }
  // Nothing is handed over until the whole file has been decoded, feedback included.
  service.restoreRegistrations(std::move(devices), std::move(users));
  service.feedback().restoreNumbering(std::move(numbering));
  return true;
}

// Holds the devices, the users and the numbered feedback reports. Uploaded records, crashes,
// mappings, the track-off count and the seeded answers are not part of it, so they do not outlast
// a run.
std::string AnalyticsStateFile::snapshot(const AnalyticsService& service) {
  // Starts as an array because a plain json value is null: with no devices it would be written as
  // null, which decodeRegistrations refuses.
  json devices = json::array();
  for (const auto& device : service.devices()) devices.push_back(encodeRegisteredDevice(device));
  json users = json::array();
  for (const auto& user : service.users()) users.push_back(encodeRegisteredUser(user));
  const auto numbering = service.feedback().numbering();
  json reports = json::array();
  for (const auto& report : numbering.reports) reports.push_back(encodeFeedbackReport(report));
  return platform::JSONText::of(json{{"format", kAnalyticsStateFormat},
                                     {"devices", devices},
                                     {"users", users},
                                     {"feedback", {{"nextId", numbering.nextId}, {"reports", reports}}}},
                                2);
}

bool AnalyticsStateFile::save(const AnalyticsService& service) const {
  std::error_code ignored;
  // A failure to create the folder is not reported by itself; the result of the write below is
  // what the caller gets.
  platform::PrivateFolder::create(file_.parent_path(), ignored);
  return platform::AtomicFile::write(file_, snapshot(service));
}

}  // namespace localkelo
