#include "localkelo/analytics/AnalyticsService.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "localkelo/LocalKelo.h"
#include "localkelo/analytics/AnalyticsUserValue.h"

namespace localkelo {
namespace {

constexpr const char* kAnalyticsPathPrefix = "/api/kanalytic/";

// When a request must carry the device's "uuid" header.
enum class UuidRule { always, withoutDeviceId, never };

enum class Handling {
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
};

struct AnalyticsOperation {
  std::string word;
  std::string version;  // empty: no version and no query
  UuidRule uuid;
  bool mamRequired;
  Handling handling;
  std::string batchKey;
};

const std::vector<AnalyticsOperation>& analyticsOperations() {
  static const std::vector<AnalyticsOperation> operations = {
      {"addscreens", "v3", UuidRule::withoutDeviceId, false, Handling::batch, "screenviews"},
      {"addevents", "v3", UuidRule::withoutDeviceId, false, Handling::batch, "events"},
      {"addsessions", "v3", UuidRule::withoutDeviceId, false, Handling::batch, "sessions"},
      {"addapis", "v3", UuidRule::withoutDeviceId, false, Handling::batch, "apis"},
      {"addiosnonfatal", "v3", UuidRule::withoutDeviceId, false, Handling::batch, "nonfatal"},
      {"reguser", "v3", UuidRule::withoutDeviceId, true, Handling::registerUser, ""},
      {"getupdateinfo", "v4", UuidRule::withoutDeviceId, false, Handling::updateInformation, ""},
      {"appupdatestat", "v4", UuidRule::withoutDeviceId, false, Handling::updateStatistics, ""},
      {"unreguser", "v3", UuidRule::never, false, Handling::unregisterUser, ""},
      {"regdevice", "v3", UuidRule::always, false, Handling::registerDevice, ""},
      {"updatedevice", "v3", UuidRule::always, false, Handling::updateDevice, ""},
      {"setoptinoptout", "v3", UuidRule::withoutDeviceId, false, Handling::optStatus, ""},
      {"trackoff", "v3", UuidRule::withoutDeviceId, false, Handling::trackOff, ""},
      {"rateus/new/popup/action", "v3", UuidRule::withoutDeviceId, false, Handling::rateUsAction, ""},
      {"mapdcdeviceid", "v3", UuidRule::always, false, Handling::mapDataCentre, ""},
      {"rateus/getorcriteria", "v3", UuidRule::always, false, Handling::ruleBook, ""},
      {"apiconfig/get", "", UuidRule::always, false, Handling::apiConfiguration, ""},
      {"remoteconfig/getapi", "v3", UuidRule::always, false, Handling::remoteConfiguration, ""},
  };
  return operations;
}

// The keys every record of a batch has, and those it may have besides.
struct RecordKeys {
  std::set<std::string> required;
  std::set<std::string> optional;
};

const std::map<std::string, RecordKeys>& batchRecordKeys() {
  static const std::map<std::string, RecordKeys> keys = {
      {"events", {{"starttime", "endtime", "eventgroup", "event", "screenname"}, {"eventid", "customprop"}}},
      {"screenviews", {{"screenname", "starttime", "endtime"}, {}}},
      {"sessions",
       {{"starttime", "endtime", "wifistatus", "batterystatus_in", "batterystatus_out", "orientation", "edge"}, {}}},
      {"nonfatal", {{"starttime", "userInfo", "name", "reason", "code", "type"}, {}}},
  };
  return keys;
}

Response analyticsReply(int httpStatus, const nlohmann::json& body) {
  Response response;
  response.status = httpStatus;
  response.body = body.dump();
  return response;
}

Response refused(int httpStatus, const std::string& reason) {
  return analyticsReply(httpStatus, {{"status", httpStatus == 401 ? 4001 : 4000}, {"message", reason}});
}

Response succeeded(std::int64_t data) { return analyticsReply(200, {{"status", AnalyticsService::kSuccess}, {"data", data}}); }

std::optional<std::int64_t> integerItem(const RecordedRequest& request, const char* name) {
  const auto text = request.queryItem(name);
  if (!text || text->empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const auto value = std::stoll(*text, &used);
    if (used != text->size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool hasHeader(const RecordedRequest& request, const char* name) {
  const auto value = request.header(name);
  return value && !value->empty();
}

// Absent when the record has exactly the keys its kind wants.
std::optional<std::string> recordFault(const nlohmann::json& record, const std::string& batchKey) {
  if (!record.is_object()) return "a record is not an object";
  const auto kind = batchRecordKeys().find(batchKey);
  if (kind == batchRecordKeys().end()) return std::nullopt;
  for (const auto& key : kind->second.required) {
    if (!record.contains(key)) return "a record lacks \"" + key + "\"";
  }
  for (const auto& [key, value] : record.items()) {
    if (!kind->second.required.contains(key) && !kind->second.optional.contains(key)) {
      return "a record has the unknown key \"" + key + "\"";
    }
  }
  return std::nullopt;
}

}  // namespace

struct AnalyticsService::State {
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
  std::size_t trackOffs = 0;
  std::map<std::int64_t, std::vector<std::string>> mappings;
  std::map<std::pair<std::int64_t, std::string>, std::vector<std::string>> records;
  std::vector<std::string> statistics;
  std::int64_t nextDeviceId = 5001;
  std::int64_t nextKauid = 9001;

  Device* deviceWithId(std::int64_t id) {
    const auto found = std::ranges::find_if(devices, [id](const Device& device) { return device.id == id; });
    return found == devices.end() ? nullptr : &*found;
  }
  Device* deviceWithUuid(const std::string& uuid) {
    const auto found = std::ranges::find_if(devices, [&uuid](const Device& device) { return device.uuid == uuid; });
    return found == devices.end() ? nullptr : &*found;
  }
  User* userWithKauid(std::int64_t kauid) {
    const auto found = std::ranges::find_if(users, [kauid](const User& user) { return user.kauid == kauid; });
    return found == users.end() ? nullptr : &*found;
  }

  // The checks every call shares; the device's id (0 for none) when they pass.
  std::variant<std::int64_t, Response> admit(const RecordedRequest& request, const AnalyticsOperation& operation) {
    if (request.header("kak") != apiKey) return refused(401, "unknown API key");
    if (operation.version.empty()) {
      if (!request.query.empty()) return refused(400, "the configuration takes no query");
    } else {
      const auto mode = integerItem(request, "mode");
      if (!mode || *mode < 0 || *mode > 2) return refused(400, "\"mode\" must be 0, 1 or 2");
      if (request.queryItem("identifier") != bundleIdentifier) return refused(400, "unknown app identifier");
    }
    std::int64_t deviceId = 0;
    if (request.queryItem("deviceid")) {
      const auto id = integerItem(request, "deviceid");
      if (!id || !deviceWithId(*id)) return refused(400, "unregistered \"deviceid\"");
      deviceId = *id;
    }
    const bool uuidWanted = operation.uuid == UuidRule::always ||
                            (operation.uuid == UuidRule::withoutDeviceId && deviceId == 0);
    if (uuidWanted != hasHeader(request, "uuid")) {
      return refused(400, uuidWanted ? "\"uuid\" header missing" : "unexpected \"uuid\" header");
    }
    if (operation.mamRequired && !hasHeader(request, "mam")) return refused(400, "\"mam\" header missing");
    if (hasHeader(request, "mam") && !AnalyticsUserValue::decrypt(*request.header("mam"))) {
      return refused(400, "\"mam\" does not decrypt");
    }
    if (operation.uuid == UuidRule::never && hasHeader(request, "mam")) return refused(400, "unexpected \"mam\" header");
    if (deviceId == 0 && hasHeader(request, "uuid")) {
      if (const auto* device = deviceWithUuid(*request.header("uuid"))) deviceId = device->id;
    }
    return deviceId;
  }

  Response batch(const RecordedRequest& request, const AnalyticsOperation& operation, std::int64_t deviceId) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return refused(400, "the batch is not a JSON object");
    const bool registered = request.queryItem("deviceid").has_value();
    if (registered == body.contains("deviceinfo")) {
      return refused(400, registered ? "\"deviceinfo\" from a registered device" : "\"deviceinfo\" missing");
    }
    if (body.size() != (registered ? 1u : 2u) || !body.contains(operation.batchKey)) {
      return refused(400, "the batch must hold \"" + operation.batchKey + "\" only");
    }
    const auto& batchRecords = body[operation.batchKey];
    if (!batchRecords.is_array() || batchRecords.size() > kMaxBatchRecords) {
      return refused(400, "at most 50 records in an array");
    }
    for (const auto& record : batchRecords) {
      if (const auto fault = recordFault(record, operation.batchKey)) return refused(400, *fault);
    }
    switch (batchAnswer) {
      case BatchAnswer::refuseWithStatus: return analyticsReply(200, {{"status", kRefused}});
      case BatchAnswer::failWithServerError: return analyticsReply(500, {{"status", kSuccess}});
      case BatchAnswer::accept: break;
    }
    auto& kept = records[{deviceId, operation.batchKey}];
    for (const auto& record : batchRecords) kept.push_back(record.dump());
    return succeeded(0);
  }

  Response answer(const RecordedRequest& request, const AnalyticsOperation& operation) {
    std::lock_guard lock(mutex);
    auto admitted = admit(request, operation);
    if (auto* refusal = std::get_if<Response>(&admitted)) return std::move(*refusal);
    const auto deviceId = std::get<std::int64_t>(admitted);
    switch (operation.handling) {
      case Handling::registerDevice: {
        devices.push_back({nextDeviceId++, *request.header("uuid"), request.body, false});
        return succeeded(devices.back().id);
      }
      case Handling::updateDevice: {
        auto* device = deviceWithUuid(*request.header("uuid"));
        if (!device) return refused(400, "unknown device");
        device->deviceInfo = request.body;
        return succeeded(device->id);
      }
      case Handling::registerUser: {
        const auto mam = *AnalyticsUserValue::decrypt(*request.header("mam"));
        const auto existing =
            std::ranges::find_if(users, [&](const User& user) { return user.mam == mam && user.deviceId == deviceId; });
        if (existing != users.end()) return succeeded(existing->kauid);
        users.push_back({nextKauid++, mam, deviceId, std::nullopt});
        return succeeded(users.back().kauid);
      }
      case Handling::unregisterUser: {
        const auto kauid = integerItem(request, "userid");
        if (!kauid || !userWithKauid(*kauid)) return refused(400, "unknown \"userid\"");
        std::erase_if(users, [&](const User& user) { return user.kauid == *kauid; });
        return succeeded(0);
      }
      case Handling::optStatus: {
        const auto kauid = integerItem(request, "userid");
        auto* user = kauid ? userWithKauid(*kauid) : nullptr;
        const auto status = request.queryItem("optstatus");
        if (!user || (status != "true" && status != "false")) return refused(400, "unknown user or opt status");
        user->optStatus = status == "true";
        return succeeded(user->kauid);
      }
      case Handling::trackOff: {
        if (deviceId == 0) return refused(400, "\"deviceid\" missing");
        deviceWithId(deviceId)->trackingOff = true;
        ++trackOffs;
        return succeeded(deviceId);
      }
      case Handling::mapDataCentre: {
        const auto label = request.queryItem("dc");
        if (!label || label->empty()) return refused(400, "\"dc\" missing");
        mappings[deviceId].push_back(*label);
        return succeeded(deviceId);
      }
      case Handling::batch: return batch(request, operation, deviceId);
      case Handling::rateUsAction: return succeeded(0);
      case Handling::ruleBook: return analyticsReply(200, nlohmann::json::parse(ruleBook));
      case Handling::apiConfiguration: return analyticsReply(200, nlohmann::json::parse(apiConfiguration));
      case Handling::remoteConfiguration: return analyticsReply(200, nlohmann::json::parse(remoteConfiguration));
      case Handling::updateInformation: return analyticsReply(200, nlohmann::json::parse(updateInformation));
      case Handling::updateStatistics: {
        statistics.push_back(request.query);
        return succeeded(0);
      }
    }
    return refused(400, "unknown operation");
  }
};

AnalyticsService::AnalyticsService(Server& server) : state_(std::make_shared<State>()) {
  for (const auto& operation : analyticsOperations()) {
    const auto path = std::string(kAnalyticsPathPrefix) + (operation.version.empty() ? "" : operation.version + "/") +
                      operation.word;
    server.handle("POST", path, [state = state_, &operation](const RecordedRequest& request) {
      return state->answer(request, operation);
    });
  }
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::setApiKey(std::string key) {
  std::lock_guard lock(state_->mutex);
  state_->apiKey = std::move(key);
}

void AnalyticsService::setBundleIdentifier(std::string identifier) {
  std::lock_guard lock(state_->mutex);
  state_->bundleIdentifier = std::move(identifier);
}

void AnalyticsService::setBatchAnswer(BatchAnswer answer) {
  std::lock_guard lock(state_->mutex);
  state_->batchAnswer = answer;
}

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

std::vector<AnalyticsService::Device> AnalyticsService::devices() const {
  std::lock_guard lock(state_->mutex);
  return state_->devices;
}

std::vector<AnalyticsService::User> AnalyticsService::users() const {
  std::lock_guard lock(state_->mutex);
  return state_->users;
}

std::size_t AnalyticsService::trackOffCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->trackOffs;
}

std::map<std::int64_t, std::vector<std::string>> AnalyticsService::dataCentreMappings() const {
  std::lock_guard lock(state_->mutex);
  return state_->mappings;
}

std::vector<std::string> AnalyticsService::records(std::int64_t deviceId, const std::string& key) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->records.find({deviceId, key});
  return found == state_->records.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> AnalyticsService::updateStatistics() const {
  std::lock_guard lock(state_->mutex);
  return state_->statistics;
}

}  // namespace localkelo
