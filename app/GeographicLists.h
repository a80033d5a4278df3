#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace keyvant {

// The accounts server's public lists of languages, time zones and countries, kept in the user
// defaults once fetched (until a sign-out clears them).
class GeographicLists {
 public:
  enum class Kind { languages, timeZones, countries };
  // A JSON array of objects; absent when the list could not be had.
  using Completion = std::function<void(std::optional<nlohmann::json> list)>;

  // At once from the defaults, else on the main queue after the request.
  static void fetch(Kind kind, Completion completion);
};

}  // namespace keyvant
