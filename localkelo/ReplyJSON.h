#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// The servers' JSON replies. A reply echoes outside text (a path, a part's name, a parameter) that
// may hold any bytes: invalid UTF-8 is replaced, so the reply still goes out rather than an
// exception leaving its route.
struct ReplyJSON {
  // `body` as the JSON answer under `status`.
  static Response response(int status, const nlohmann::json& body);
};

}  // namespace localkelo
