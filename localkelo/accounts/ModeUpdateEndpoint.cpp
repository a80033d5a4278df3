/*
 * Lets a registered phone change its account's sign-in mode and related settings. The handler
 * checks that the signing device is the one in the route, edits a copy of the account's security
 * through applyUpdate, and stores the copy only when the whole update was accepted. Making the
 * device primary is a separate step after that, requested through a flag.
 */
#include "localkelo/accounts/ModeUpdateEndpoint.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "localkelo/accounts/AccountsReplies.h"
#include "localkelo/accounts/RequestAuthentication.h"
#include "localkelo/accounts/ResourceBody.h"

namespace localkelo {
namespace {

constexpr std::int64_t kModeOff = 0;

bool inRange(const nlohmann::json& value, std::int64_t lowest, std::int64_t highest) {
  const auto number = value.get<std::int64_t>();
  return number >= lowest && number <= highest;
}

// "mode", "mode_pref" and "bio_type" within their vocabularies, the mode at least `lowestMode`.
bool isModeChoice(const nlohmann::json& update, std::int64_t lowestMode) {
  // The caller must have checked that all three members are integers, as these reads convert
  // without a test. A "mode_pref" of -1 is accepted, the value that turning the mode off also
  // stores.
  return inRange(update["mode"], lowestMode, 2) && inRange(update["mode_pref"], -1, 2) &&
         inRange(update["bio_type"], 0, 2);
}

void takeModeChoice(const nlohmann::json& update, AccountSecurity& security) {
  security.mode = update["mode"].get<std::int64_t>();
  security.modePref = update["mode_pref"].get<std::int64_t>();
  security.bioType = update["bio_type"].get<std::int64_t>();
  // The phone that sends its mode has finished setting up.
  security.setupCompleted = true;
}

// Applies one of the update's forms; false when the body is none of them.
bool applyUpdate(const nlohmann::json& update, AccountSecurity& security, bool& makePrimary) {
  using enum ValueKind;
  // Each form is matched by its exact set of members, so at most one branch applies and an extra
  // member fails them all. {"mode": 0} matches here, while {"mode": 0, "mode_pref": 1} matches
  // nothing.
  if (ResourceBody::hasExactly(update, {{"mode", integer}})) {
    if (update["mode"].get<std::int64_t>() != kModeOff) return false;
    security.mode = kModeOff;
    security.modePref = -1;
    security.bioType = 0;
    return true;
  }
  if (ResourceBody::hasExactly(update, {{"restrict_signin", boolean}})) {
    security.restrictSignin = update["restrict_signin"].get<bool>();
    return true;
  }
  if (ResourceBody::hasExactly(update, {{"mode", integer}, {"mode_pref", integer}, {"bio_type", integer}})) {
    if (!isModeChoice(update, 1)) return false;
    // The phone that gives an account its first mode becomes its primary device.
    makePrimary = security.mode == kModeOff;
    // Has to follow the line above, which compares the old mode that this call overwrites. Going
    // from mode 0 to 2 asks for the primary role; going from 1 to 2 does not.
    takeModeChoice(update, security);
    return true;
  }
  if (ResourceBody::hasExactly(
          update,
          {{"make_primary", flagText}, {"mode", integer}, {"mode_pref", integer}, {"bio_type", integer}})) {
    if (!isModeChoice(update, kModeOff)) return false;
    takeModeChoice(update, security);
    // The flag travels as text, so it is compared with the string "true" and not read as a
    // boolean.
    makePrimary = update["make_primary"] == "true";
    // The phone has taken its role: its set-up is complete either way.
    security.setupCompleted = true;
    return true;
  }
  return false;
}

}  // namespace

Server::Handler ModeUpdateEndpoint::handler(std::shared_ptr<AccountsData> data,
                                            std::shared_ptr<DeviceState> state, std::string deviceToken) {
  return RequestAuthentication::signedOnly(
      data, [data, state = std::move(state), deviceToken = std::move(deviceToken)](
                const RecordedRequest& request, const SignedCaller& caller) {
        // A valid signature is not enough: another device of the same account may not use this
        // device's route.
        if (caller.device.deviceToken != deviceToken) {
          return AccountsReplies::errorList(403, "Z114", "Signed by another device");
        }
        const auto update = ResourceBody::fields(request.body, "modeupdate");
        // A working copy, so a refused update leaves the stored security as it was.
        auto security = state->security(caller.kuid);
        bool makePrimary = false;
        if (!update || !applyUpdate(*update, security, makePrimary)) {
          return AccountsReplies::errorList(400, "Z140", "Invalid mode update");
        }
        state->setSecurity(caller.kuid, security);
        if (makePrimary) data->devices.makePrimary(caller.kuid, deviceToken);
        return AccountsReplies::resource(200, "modeupdate", {{"modeupdate", *update}});
      });
}

}  // namespace localkelo
