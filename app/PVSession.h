#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "app/PVSessionAnnotation.h"
#include "app/SessionCategory.h"
#include "platform/foundation/Error.h"
#include "platform/maps/Annotation.h"

namespace keyvant {

// One active session of the account, as the accounts server lists it: a browser session, a
// session of one of the maker's apps on some device, or a session of a connected app. Rebuilt on
// every fetch, never stored.
class PVSession {
 public:
  using Response = std::function<void(bool done, std::optional<platform::Error> error, const std::string& kuid)>;

  PVSession() = default;
  virtual ~PVSession() = default;

  static std::shared_ptr<PVSession> websession(const nlohmann::json& session);
  static std::shared_ptr<PVSession> thirdPartySession(const nlohmann::json& session);
  static std::shared_ptr<PVSession> mobileAppSession(const std::optional<std::string>& mobileAppName,
                                                     const nlohmann::json& session);

  std::string ID;
  std::optional<std::string> title;
  std::optional<std::string> location;
  std::optional<std::string> subTitle;
  std::optional<std::string> createdDate;
  // Epoch milliseconds.
  std::optional<double> createdMillis;
  std::optional<std::string> timeElapsed;
  std::optional<std::string> ipAddress;
  std::optional<std::string> userAgent;
  std::optional<std::string> os;
  std::optional<std::string> osVersion;
  std::optional<std::string> browser;
  std::optional<std::string> browserVersion;
  platform::maps::LocationCoordinate2D coordinates;
  std::shared_ptr<PVSessionAnnotation> annotation;
  SessionCategory type = SessionCategory::Web;
  std::optional<std::string> clientID;
  bool isCurrentSession = false;
  bool isPrimarySession = false;

  // Sessions are the same when their ids are, whatever their kind.
  bool operator==(const PVSession& other) const { return ID == other.ID; }

  // The position of an "ip_info" object, kept only when both its texts are finite decimals
  // within the latitude and longitude ranges.
  virtual void setCoordinates(const nlohmann::json& ipInfo);
  // Signs the session out on the server by its kind, under the change of the account it belongs
  // to; the completion comes once, on the main queue. A session that cannot be named or may not be
  // ended here gets an error, nothing sent.
  virtual void terminate(ChangesUnderWay::Change& change, Response completion);
  virtual void deleteMobileSession(ChangesUnderWay::Change& change, Response response);
  virtual void deleteWebSession(ChangesUnderWay::Change& change, Response response);
  virtual void deleteThirdPartySession(ChangesUnderWay::Change& change, Response response);
};

}  // namespace keyvant
