#pragma once

#include "localkelo/LocalKelo.h"

namespace localkelo {

// GET "/api/public/v1/geodetails?get=countries|languages|timezones", public: the lists under
// "COUNTRY", "LANGUAGE" and "TIMEZONE". Every entry has a "DISPLAY_NAME"; a country names its
// region by "ISO2_CODE", a language by "CODE", a time zone by "ID" with its "GMT_TIME_STAMP".
class GeoDetailsEndpoint {
 public:
  static constexpr const char* kPath = "/api/public/v1/geodetails";

  static void install(Server& server);
  // The list the request names, as the route answers it.
  static Response reply(const RecordedRequest& request);
};

}  // namespace localkelo
