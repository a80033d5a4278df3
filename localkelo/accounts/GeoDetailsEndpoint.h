#pragma once

#include "localkelo/LocalKelo.h"

namespace localkelo {

// GET "/api/public/v1/geodetails?get=countries|languages|timezones", public: the lists under
// "COUNTRY", "LANGUAGE" and "TIMEZONE", each entry an object with "code" and "name".
class GeoDetailsEndpoint {
 public:
  static constexpr const char* kPath = "/api/public/v1/geodetails";

  static void install(Server& server);
};

}  // namespace localkelo
