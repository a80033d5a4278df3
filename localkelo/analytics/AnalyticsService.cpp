/*
 * Answers an analytics client's HTTP calls from memory, so that what the client sent can be read
 * back afterwards. One table describes the POST endpoints; the constructor registers a handler for
 * each row, and each handler passes its request and row to State::answer, which checks the request
 * and then acts on it. The handlers and the service object share one State, in which registrations
 * get ids that later calls must name, while uploads go to logs bounded in bytes. The setters
 * change what the next calls are answered, and the readers hand back what has been gathered. A
 * client therefore registers its device before it can send a "deviceid".
 */
#include "localkelo/analytics/AnalyticsService.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "localkelo/KeptLog.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/analytics/AnalyticsReply.h"
#include "localkelo/analytics/AnalyticsUserValue.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

constexpr const char* kAnalyticsPathPrefix = "/api/kanalytic/";
// The update offer's popup type that asks for the SDK's own update screen.
constexpr std::int64_t kUpdateScreenPopupType = 1;

// When a request must carry the device's "uuid" header.
enum class AnalyticsUuidRule { always, withoutDeviceId, never };

// The branch of State::answer an operation takes. Several endpoints may share one: the five upload
// words from "addscreens" to "addiosnonfatal" all go to batch and differ only in their body key.
enum class AnalyticsHandling {
  registerDevice,
  updateDevice,
  registerUser,
  unregisterUser,
  optStatus,
  trackOff,
  mapDataCentre,
  batch,
  rateUsAction,
  ruleBook,
  apiConfiguration,
  remoteConfiguration,
  updateInformation,
  updateStatistics,
  crash,
};

// One endpoint: where it is served, which headers and query it must carry, and how it is answered.
// A new endpoint of an existing handling needs only a new row in the table.
struct AnalyticsOperation {
  std::string word;
  // Used twice: the constructor leaves the version segment out of the path when this is empty, and
  // admit then refuses any query instead of checking "mode" and "identifier".
  std::string version;  // empty: no version and no query
  AnalyticsUuidRule uuid;
  bool mamRequired;
  AnalyticsHandling handling;
  // The body key that holds the records. It also picks the key rules in batchRecordKeys and
  // becomes the key under which accepted batch records are kept; empty for operations that take no
  // records.
  std::string batchKey;
};

// The rows are built once and never changed afterwards. The server's handlers keep references to
// single rows, so the vector must stay static and must not grow once the constructor has run.
const std::vector<AnalyticsOperation>& analyticsOperations() {
  static const std::vector<AnalyticsOperation> operations = {
      {"addscreens", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::batch,
       "screenviews"},
      {"addevents", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::batch, "events"},
      {"addsessions", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::batch, "sessions"},
      {"addapis", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::batch, "apis"},
      {"addiosnonfatal", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::batch,
       "nonfatal"},
      {"reguser", "v3", AnalyticsUuidRule::withoutDeviceId, true, AnalyticsHandling::registerUser, ""},
      {"getupdateinfo", "v4", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::updateInformation,
       ""},
      {"appupdatestat", "v4", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::updateStatistics,
       ""},
      {"unreguser", "v3", AnalyticsUuidRule::never, false, AnalyticsHandling::unregisterUser, ""},
      {"regdevice", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::registerDevice, ""},
      {"updatedevice", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::updateDevice, ""},
      {"setoptinoptout", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::optStatus, ""},
      {"trackoff", "v3", AnalyticsUuidRule::withoutDeviceId, false, AnalyticsHandling::trackOff, ""},
      {"rateus/new/popup/action", "v3", AnalyticsUuidRule::withoutDeviceId, false,
       AnalyticsHandling::rateUsAction, ""},
      {"mapdcdeviceid", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::mapDataCentre, ""},
      {"rateus/getorcriteria", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::ruleBook, ""},
      {"apiconfig/get", "", AnalyticsUuidRule::always, false, AnalyticsHandling::apiConfiguration, ""},
      {"remoteconfig/getapi", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::remoteConfiguration,
       ""},
      {"addnewioscrash", "v3", AnalyticsUuidRule::always, false, AnalyticsHandling::crash, "crashes"},
  };
  return operations;
}

// The keys every record of a batch has, and those it may have besides.
struct AnalyticsRecordKeys {
  std::set<std::string> required;
  std::set<std::string> optional;
};

// The key rules by body key. "apis" has no entry, so its records are only checked for being
// objects.
const std::map<std::string, AnalyticsRecordKeys>& batchRecordKeys() {
  static const std::map<std::string, AnalyticsRecordKeys> keys = {
      {"events", {{"starttime", "endtime", "eventgroup", "event", "screenname"}, {"eventid", "customprop"}}},
      {"screenviews", {{"screenname", "starttime", "endtime"}, {}}},
      {"sessions",
       {{"starttime", "endtime", "wifistatus", "batterystatus_in", "batterystatus_out", "orientation",
         "edge"},
        {}}},
      {"nonfatal", {{"starttime", "userInfo", "name", "reason", "code", "type"}, {}}},
      {"crashes",
       {{"crash", "last_function", "cause", "customprop", "crashsource", "buildgenerationkey"}, {"deviceinfo", "mam"}}},
  };
  return keys;
}

// Reads a query item as a whole decimal number. An absent or empty item, a text that is no number
// and a number too large for the type all give nullopt, so callers need a single test. A sign is
// accepted, which is why callers check the range or look the id up.
std::optional<std::int64_t> analyticsIntegerItem(const RecordedRequest& request, const char* name) {
  const auto text = request.queryItem(name);
  if (!text || text->empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const auto value = std::stoll(*text, &used);
    // stoll stops at the first character that is no digit, so "12a" would pass as 12; comparing 2
    // characters used with a length of 3 refuses it.
    if (used != text->size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A header sent empty counts as not sent, for the rules that want it as well as for those that
// forbid it.
bool hasAnalyticsHeader(const RecordedRequest& request, const char* name) {
  const auto value = request.header(name);
  return value && !value->empty();
}

// Absent when the record has exactly the keys its kind wants.
std::optional<std::string> analyticsRecordFault(const nlohmann::json& record, const std::string& batchKey) {
  if (!record.is_object()) return "a record is not an object";
  const auto kind = batchRecordKeys().find(batchKey);
  // A kind without rules passes here, after the object check alone.
  if (kind == batchRecordKeys().end()) return std::nullopt;
  for (const auto& key : kind->second.required) {
    if (!record.contains(key)) return "a record lacks \"" + key + "\"";
  }
  // The loop above finds missing keys and this one finds surplus keys, so together they pin the
  // key set. The values are not looked at: a required key holding null still passes.
  for (const auto& [key, value] : record.items()) {
    if (!kind->second.required.contains(key) && !kind->second.optional.contains(key)) {
      return "a record has the unknown key \"" + key + "\"";
    }
  }
  return std::nullopt;
}

// An accepted record of a batch, as its device sent it under its body key.
struct KeptRecord {
  std::int64_t deviceId = 0;
  std::string key;
  std::string json;
};

// What a record costs its log. The sizeof covers the string objects, so only their characters are
// added: a JSON text of 200 characters under "events" costs sizeof(KeptRecord) + 206.
std::size_t keptBytesOf(const KeptRecord& record) {
  return sizeof record + record.key.size() + record.json.size();
}

// A data-centre label, as its device was mapped to it.
using KeptMapping = std::pair<std::int64_t, std::string>;

std::size_t keptBytesOf(const KeptMapping& mapping) { return sizeof mapping + mapping.second.size(); }

}  // namespace

// Uploads are kept newest first within each kind's bytes; the registrations, which a kept phone goes
// on using, are kept whole.
struct AnalyticsService::State {
  // Held by answer for a whole request, so a device that admit found is still there when the
  // request is acted on. The finders, admit, batch and crash take no lock themselves and rely on
  // their caller holding it; locking again inside them would deadlock, as std::mutex is not
  // recursive.
  mutable std::mutex mutex;
  std::string apiKey = kApiKey;
  std::string bundleIdentifier = kBundleIdentifier;
  BatchAnswer batchAnswer = BatchAnswer::accept;
  std::string ruleBook = R"({"status":2000})";
  std::string apiConfiguration = R"({"status":2000})";
  std::string remoteConfiguration = R"({"status":2000})";
  std::string updateInformation = R"({"status":2000})";
  std::vector<Device> devices;
  std::vector<User> users;
  // Counts accepted calls and not devices: a device that turns tracking off twice adds 2.
  std::size_t trackOffs = 0;
  KeptLog<KeptMapping> mappings{kKeptLogBytes,
                                [](const KeptMapping& mapping) { return keptBytesOf(mapping); }};
  KeptLog<KeptRecord> records{kKeptLogBytes, [](const KeptRecord& record) { return keptBytesOf(record); }};
  KeptLog<std::string> statistics{kKeptLogBytes, [](const std::string& text) { return keptBytesOf(text); }};
  KeptLog<std::string> rateUsActions{kKeptLogBytes,
                                     [](const std::string& text) { return keptBytesOf(text); }};
  std::string trackViewUrl = "https://apps.kelo.test/app/keyvant/id4242";
  CrashAnswer crashAnswer = CrashAnswer::accept;
  KeptLog<std::string> crashes{kKeptLogBytes, [](const std::string& text) { return keptBytesOf(text); }};
  // Counts up from a non-zero start, because a device id of 0 means "no registered device"
  // throughout this code.
  std::int64_t nextDeviceId = 5001;
  std::int64_t nextKauid = 9001;

  // The pointer leads into the vector, so it holds only until a device is added or the list is
  // replaced. Use it under the same lock and do not store it.
  Device* deviceWithId(std::int64_t id) {
    const auto found = std::ranges::find_if(devices, [id](const Device& device) { return device.id == id; });
    return found == devices.end() ? nullptr : &*found;
  }
  // When several devices carry the same uuid, the one earliest in the list is found.
  Device* deviceWithUuid(const std::string& uuid) {
    const auto found =
        std::ranges::find_if(devices, [&uuid](const Device& device) { return device.uuid == uuid; });
    return found == devices.end() ? nullptr : &*found;
  }
  User* userWithKauid(std::int64_t kauid) {
    const auto found = std::ranges::find_if(users, [kauid](const User& user) { return user.kauid == kauid; });
    return found == users.end() ? nullptr : &*found;
  }

  // The checks every call shares; the device's id (0 for none) when they pass.
  std::variant<std::int64_t, Response> admit(const RecordedRequest& request,
                                             const AnalyticsOperation& operation) {
    // Comes first, so a wrong key is answered with 401 whatever else is wrong with the request. A
    // missing header compares unequal to the key and is refused the same way.
    if (request.header("kak") != apiKey) return AnalyticsReply::refusal(401, "unknown API key");
    if (operation.version.empty()) {
      if (!request.query.empty()) return AnalyticsReply::refusal(400, "the configuration takes no query");
    } else {
      // Only a number from 0 to 2 passes: a missing "mode", an empty one and "3" all get the same
      // refusal.
      const auto mode = analyticsIntegerItem(request, "mode");
      if (!mode || *mode < 0 || *mode > 2) return AnalyticsReply::refusal(400, "\"mode\" must be 0, 1 or 2");
      if (request.queryItem("identifier") != bundleIdentifier)
        return AnalyticsReply::refusal(400, "unknown app identifier");
    }
    std::int64_t deviceId = 0;
    // The test is for the item's presence, not for a usable value: "deviceid=" with nothing after
    // it is refused instead of being taken for a device without an id.
    if (request.queryItem("deviceid")) {
      const auto id = analyticsIntegerItem(request, "deviceid");
      if (!id || !deviceWithId(*id)) return AnalyticsReply::refusal(400, "unregistered \"deviceid\"");
      deviceId = *id;
    }
    // Under withoutDeviceId the header stands in for the id. "addevents" with "deviceid=5001" must
    // come without "uuid", and without a "deviceid" it must bring one.
    const bool uuidWanted = operation.uuid == AnalyticsUuidRule::always ||
                            (operation.uuid == AnalyticsUuidRule::withoutDeviceId && deviceId == 0);
    // Comparing for inequality refuses both mistakes at once: a wanted header that is missing and
    // an unwanted one that is there.
    if (uuidWanted != hasAnalyticsHeader(request, "uuid")) {
      return AnalyticsReply::refusal(400, uuidWanted ? "\"uuid\" header missing" : "unexpected \"uuid\" header");
    }
    if (operation.mamRequired && !hasAnalyticsHeader(request, "mam"))
      return AnalyticsReply::refusal(400, "\"mam\" header missing");
    // Checked for every operation that brings the header, not just those that require it.
    // registerUser relies on this and on the check above when it decrypts the value again without
    // testing the result.
    if (hasAnalyticsHeader(request, "mam") && !AnalyticsUserValue::decrypt(*request.header("mam"))) {
      return AnalyticsReply::refusal(400, "\"mam\" does not decrypt");
    }
    if (operation.uuid == AnalyticsUuidRule::never && hasAnalyticsHeader(request, "mam"))
      return AnalyticsReply::refusal(400, "unexpected \"mam\" header");
    // A device that names itself by uuid alone still gets its id if it is known. An unknown uuid
    // leaves 0 and is no refusal, since a first registration must get through here.
    if (deviceId == 0 && hasAnalyticsHeader(request, "uuid")) {
      if (const auto* device = deviceWithUuid(*request.header("uuid"))) deviceId = device->id;
    }
    return deviceId;
  }

  // Takes one upload of records. Every check comes before the first append, so a batch is kept
  // whole or not at all.
  Response batch(const RecordedRequest& request, const AnalyticsOperation& operation, std::int64_t deviceId) {
    const auto body = platform::BoundedJSON::parse(request.body);
    if (!body.is_object()) return AnalyticsReply::refusal(400, "the batch is not a JSON object");
    // Asks whether the request itself named a device, not whether admit found one. A known device
    // that sends only its uuid has a deviceId by now but must still include "deviceinfo".
    const bool registered = request.queryItem("deviceid").has_value();
    // Exactly one of the two must be there. With both the sides are true and equal, with neither
    // they are false and equal, and either way the batch is refused.
    if (registered == body.contains("deviceinfo")) {
      return AnalyticsReply::refusal(
          400, registered ? "\"deviceinfo\" from a registered device" : "\"deviceinfo\" missing");
    }
    // The check above has settled whether "deviceinfo" is present, so the count leaves no room for
    // other keys: 1 is the records alone, 2 is the records and "deviceinfo".
    if (body.size() != (registered ? 1u : 2u) || !body.contains(operation.batchKey)) {
      return AnalyticsReply::refusal(400, "the batch must hold \"" + operation.batchKey + "\" only");
    }
    const auto& batchRecords = body[operation.batchKey];
    // A batch of exactly kMaxBatchRecords passes and one more is refused. An empty array is
    // accepted and stores nothing.
    if (!batchRecords.is_array() || batchRecords.size() > kMaxBatchRecords) {
      return AnalyticsReply::refusal(400, "at most 50 records in an array");
    }
    for (const auto& record : batchRecords) {
      if (const auto fault = analyticsRecordFault(record, operation.batchKey))
        return AnalyticsReply::refusal(400, *fault);
    }
    // The chosen answer applies only to well-formed batches; a malformed one has already been
    // given its 400. Both failing answers return before the append, so records reads back accepted
    // batches only.
    switch (batchAnswer) {
      case BatchAnswer::refuseWithStatus:
        return AnalyticsReply::make(200, {{"status", kRefused}});
      case BatchAnswer::failWithServerError:
        return AnalyticsReply::make(500, {{"status", kSuccess}});
      case BatchAnswer::accept:
        break;
    }
    for (const auto& record : batchRecords)
      records.append({deviceId, operation.batchKey, platform::JSONText::of(record)});
    return AnalyticsReply::success(0);
  }

  // One record of a well-formed crash, or the framework's error record for a report it could not read.
  Response crash(const RecordedRequest& request, const AnalyticsOperation& operation) {
    // The header must match to the letter: "application/json; charset=utf-8" is refused.
    if (request.header("Content-Type") != "application/json") return AnalyticsReply::refusal(400, "not JSON");
    const auto body = platform::BoundedJSON::parse(request.body);
    if (!body.is_object() || body.size() != 1 || !body.contains(operation.batchKey) ||
        !body[operation.batchKey].is_array() || body[operation.batchKey].size() != 1) {
      return AnalyticsReply::refusal(400, "the body must hold one record under \"crashes\"");
    }
    const auto& record = body[operation.batchKey].front();
    // An object with an "ERROR" key skips the key rules altogether, whatever else it holds; any
    // other record must meet the rules for "crashes".
    const bool errorRecord = record.is_object() && record.contains("ERROR");
    if (!errorRecord) {
      if (const auto fault = analyticsRecordFault(record, operation.batchKey)) return AnalyticsReply::refusal(400, *fault);
    }
    // Kept before the answer is chosen, so a refused crash can be read back too. Moving this below
    // the switch would lose the refused ones, as happens by design in batch.
    crashes.append(platform::JSONText::of(record));
    switch (crashAnswer) {
      case CrashAnswer::acceptWithTextStatus:
        return AnalyticsReply::make(200, {{"status", std::to_string(kSuccess)}, {"data", 0}});
      case CrashAnswer::refuse:
        return AnalyticsReply::refusal(200, "crash refused");
      case CrashAnswer::accept:
        break;
    }
    return AnalyticsReply::success(0);
  }

  // The way in for every POST endpoint. A request that admit refuses ends here with nothing
  // changed; otherwise the branches can rely on the headers their row demands.
  Response answer(const RecordedRequest& request, const AnalyticsOperation& operation) {
    std::lock_guard lock(mutex);
    auto admitted = admit(request, operation);
    if (auto* refusal = std::get_if<Response>(&admitted)) return std::move(*refusal);
    const auto deviceId = std::get<std::int64_t>(admitted);
    switch (operation.handling) {
      case AnalyticsHandling::registerDevice: {
        // The uuid rule of "regdevice" is always, so admit has made sure of the header. The body
        // is kept as raw text without being parsed. The first device gets 5001, the next 5002.
        devices.push_back({nextDeviceId++, *request.header("uuid"), request.body, false});
        return AnalyticsReply::success(devices.back().id);
      }
      case AnalyticsHandling::updateDevice: {
        // The uuid decides which device is updated; a "deviceid" in the query has only been
        // checked for being registered.
        auto* device = deviceWithUuid(*request.header("uuid"));
        if (!device) return AnalyticsReply::refusal(400, "unknown device");
        device->deviceInfo = request.body;
        return AnalyticsReply::success(device->id);
      }
      case AnalyticsHandling::registerUser: {
        const auto mam = *AnalyticsUserValue::decrypt(*request.header("mam"));
        const auto existing = std::ranges::find_if(
            users, [&](const User& user) { return user.mam == mam && user.deviceId == deviceId; });
        // Registering again is harmless: the same user on the same device gets the same kauid
        // back. The same user on another device is a separate entry with its own kauid.
        if (existing != users.end()) return AnalyticsReply::success(existing->kauid);
        users.push_back({nextKauid++, mam, deviceId, std::nullopt});
        return AnalyticsReply::success(users.back().kauid);
      }
      case AnalyticsHandling::unregisterUser: {
        const auto kauid = analyticsIntegerItem(request, "userid");
        if (!kauid || !userWithKauid(*kauid)) return AnalyticsReply::refusal(400, "unknown \"userid\"");
        // The number is not given out again, since nextKauid only goes up: after 9001 is removed,
        // the next new user still gets a higher one.
        std::erase_if(users, [&](const User& user) { return user.kauid == *kauid; });
        return AnalyticsReply::success(0);
      }
      case AnalyticsHandling::optStatus: {
        const auto kauid = analyticsIntegerItem(request, "userid");
        auto* user = kauid ? userWithKauid(*kauid) : nullptr;
        const auto status = request.queryItem("optstatus");
        // A missing "optstatus" differs from both texts and so is refused too. Only the exact
        // words "true" and "false" count.
        if (!user || (status != "true" && status != "false"))
          return AnalyticsReply::refusal(400, "unknown user or opt status");
        user->optStatus = status == "true";
        return AnalyticsReply::success(user->kauid);
      }
      case AnalyticsHandling::trackOff: {
        if (deviceId == 0) return AnalyticsReply::refusal(400, "\"deviceid\" missing");
        // A non-zero id came from a device admit found under this same lock, so the pointer cannot
        // be null here.
        deviceWithId(deviceId)->trackingOff = true;
        ++trackOffs;
        return AnalyticsReply::success(deviceId);
      }
      case AnalyticsHandling::mapDataCentre: {
        const auto label = request.queryItem("dc");
        if (!label || label->empty()) return AnalyticsReply::refusal(400, "\"dc\" missing");
        // A device whose uuid is not registered has the id 0 at this point, and its label is kept
        // under 0.
        mappings.append({deviceId, *label});
        return AnalyticsReply::success(deviceId);
      }
      case AnalyticsHandling::batch:
        return batch(request, operation, deviceId);
      case AnalyticsHandling::rateUsAction:
        // The whole query text is kept unparsed, and the body is not looked at.
        rateUsActions.append(request.query);
        return AnalyticsReply::success(0);
      case AnalyticsHandling::ruleBook:
        // The seeded text is parsed anew for each request, so a changed text shows in the next
        // answer.
        return AnalyticsReply::make(200, nlohmann::json::parse(ruleBook));
      case AnalyticsHandling::apiConfiguration:
        return AnalyticsReply::make(200, nlohmann::json::parse(apiConfiguration));
      case AnalyticsHandling::remoteConfiguration:
        return AnalyticsReply::make(200, nlohmann::json::parse(remoteConfiguration));
      case AnalyticsHandling::updateInformation:
        return AnalyticsReply::make(200, nlohmann::json::parse(updateInformation));
      case AnalyticsHandling::updateStatistics: {
        statistics.append(request.query);
        return AnalyticsReply::success(0);
      }
      case AnalyticsHandling::crash:
        return crash(request, operation);
    }
    // Every case above returns, so this only gives the function a result for a value outside the
    // enumerators.
    return AnalyticsReply::refusal(400, "unknown operation");
  }

  // Stands in for the store, so it asks for no API key. A foreign or missing "bundleId" is no
  // error: it gets 200 with an empty result list.
  Response lookup(const RecordedRequest& request) const {
    std::lock_guard lock(mutex);
    if (request.queryItem("bundleId") != bundleIdentifier)
      return AnalyticsReply::make(200, {{"resultCount", 0}, {"results", nlohmann::json::array()}});
    // The extra braces matter: they make "results" an array holding one object and not the object
    // itself.
    return AnalyticsReply::make(200, {{"resultCount", 1}, {"results", {{{"trackViewUrl", trackViewUrl}}}}});
  }
};

// Feedback starts with the same key and bundle identifier as State's defaults; from then on the
// two setters below keep both sides in step.
AnalyticsService::AnalyticsService(Server& server)
    : state_(std::make_shared<State>()), feedback_(std::make_unique<FeedbackService>(server)) {
  feedback_->setApiKey(kApiKey);
  feedback_->setBundleIdentifier(kBundleIdentifier);
  for (const auto& operation : analyticsOperations()) {
    // Gives "/api/kanalytic/v3/addevents" for a versioned word and "/api/kanalytic/apiconfig/get"
    // for the one without a version.
    const auto path = std::string(kAnalyticsPathPrefix) +
                      (operation.version.empty() ? "" : operation.version + "/") + operation.word;
    // The handler holds its own share of the state, so the state lives on while the server keeps
    // the handler, even if the service object is gone. The row is captured by reference, which
    // works because the table is static.
    server.handle("POST", path, [state = state_, &operation](const RecordedRequest& request) {
      return state->answer(request, operation);
    });
  }
  server.handle("GET", "/lookup", [state = state_](const RecordedRequest& request) { return state->lookup(request); });
}

// Defined here and not in the header because unique_ptr needs the complete FeedbackService to
// delete it, and the header only declares that class.
AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::setApiKey(std::string key) {
  std::lock_guard lock(state_->mutex);
  // Must come before the next line, which moves the key away and leaves nothing dependable to pass
  // on.
  feedback_->setApiKey(key);
  state_->apiKey = std::move(key);
}

// Also changes which app the store lookup recognises, since lookup compares with the same field.
// As in setApiKey, feedback is told before the text is moved.
void AnalyticsService::setBundleIdentifier(std::string identifier) {
  std::lock_guard lock(state_->mutex);
  feedback_->setBundleIdentifier(identifier);
  state_->bundleIdentifier = std::move(identifier);
}

void AnalyticsService::setBatchAnswer(BatchAnswer answer) {
  std::lock_guard lock(state_->mutex);
  state_->batchAnswer = answer;
}

// Takes the text unchecked. It must be valid JSON, because json::parse throws on anything else
// when the endpoint is called; the same goes for the three setters of configurations and update
// information.
void AnalyticsService::setRuleBook(std::string json) {
  std::lock_guard lock(state_->mutex);
  state_->ruleBook = std::move(json);
}

void AnalyticsService::setApiConfiguration(std::string json) {
  std::lock_guard lock(state_->mutex);
  state_->apiConfiguration = std::move(json);
}

void AnalyticsService::setRemoteConfiguration(std::string json) {
  std::lock_guard lock(state_->mutex);
  state_->remoteConfiguration = std::move(json);
}

void AnalyticsService::setUpdateInformation(std::string json) {
  std::lock_guard lock(state_->mutex);
  state_->updateInformation = std::move(json);
}

// Unpacks two layers: the answer is JSON, and its "result" is a string that is itself JSON with an
// "updatedetails" object. Both layers are changed in local copies, and the stored text is replaced
// only at the end.
bool AnalyticsService::askForUpdateScreen(std::int64_t option) {
  std::lock_guard lock(state_->mutex);
  auto information = platform::BoundedJSON::parse(state_->updateInformation);
  // The offer travels as a JSON text inside the answer.
  const auto result = information.is_object() ? information.find("result") : information.end();
  // Falling back to end() lets this one test cover an answer that is no object as well as one
  // without "result".
  if (result == information.end() || !result->is_string()) return false;
  auto offer = platform::BoundedJSON::parse(result->get<std::string>());
  const auto details = offer.is_object() ? offer.find("updatedetails") : offer.end();
  if (details == offer.end() || !details->is_object()) return false;
  (*details)["popuptype"] = kUpdateScreenPopupType;
  (*details)["option"] = option;
  *result = platform::JSONText::of(offer);
  // The order runs from the inside out: the details are set, the offer is written back as text
  // into "result", and only then is the whole answer turned into text.
  state_->updateInformation = platform::JSONText::of(information);
  return true;
}

void AnalyticsService::setTrackViewUrl(std::string url) {
  std::lock_guard lock(state_->mutex);
  state_->trackViewUrl = std::move(url);
}

// Returns a copy made under the lock, so the caller can go through it while requests keep coming
// in.
std::vector<AnalyticsService::Device> AnalyticsService::devices() const {
  std::lock_guard lock(state_->mutex);
  return state_->devices;
}

std::vector<AnalyticsService::User> AnalyticsService::users() const {
  std::lock_guard lock(state_->mutex);
  return state_->users;
}

void AnalyticsService::restoreRegistrations(std::vector<Device> devices, std::vector<User> users) {
  std::lock_guard lock(state_->mutex);
  // The counters only ever rise: restoring a device 5007 makes the next one 5008, and restoring
  // none leaves 5001. The ids given must be below the type's maximum, as one is added. This has to
  // happen before the lists are moved below.
  for (const auto& device : devices) state_->nextDeviceId = std::max(state_->nextDeviceId, device.id + 1);
  for (const auto& user : users) state_->nextKauid = std::max(state_->nextKauid, user.kauid + 1);
  state_->devices = std::move(devices);
  state_->users = std::move(users);
}

std::size_t AnalyticsService::trackOffCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->trackOffs;
}

std::map<std::int64_t, std::vector<std::string>> AnalyticsService::dataCentreMappings() const {
  std::map<std::int64_t, std::vector<std::string>> mappings;
  // The first label of a device creates its list, so a device that was never mapped does not
  // appear. A label sent twice is listed twice.
  for (auto& [deviceId, label] : state_->mappings.entries()) mappings[deviceId].push_back(std::move(label));
  return mappings;
}

// The key is the body key and not the endpoint's word: "screenviews", not "addscreens". An unknown
// device or key gives an empty list.
std::vector<std::string> AnalyticsService::records(std::int64_t deviceId, const std::string& key) const {
  std::vector<std::string> records;
  for (auto& record : state_->records.entries()) {
    if (record.deviceId == deviceId && record.key == key) records.push_back(std::move(record.json));
  }
  return records;
}

void AnalyticsService::setCrashAnswer(CrashAnswer answer) {
  std::lock_guard lock(state_->mutex);
  state_->crashAnswer = answer;
}

std::vector<std::string> AnalyticsService::crashes() const { return state_->crashes.entries(); }

// Each text is the full query, so it still holds the "mode" and "identifier" that admit asked for.
std::vector<std::string> AnalyticsService::updateStatistics() const { return state_->statistics.entries(); }

std::vector<std::string> AnalyticsService::rateUsActions() const { return state_->rateUsActions.entries(); }

}  // namespace localkelo
