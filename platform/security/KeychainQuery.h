#pragma once

#include <utility>

#include "platform/security/KeychainAttributes.h"

namespace platform::security {

enum class MatchLimit { one, all };

// What to search for and what to hand back. Without any return flag a search only tells whether
// something matches. Updates and deletes act on every match and ignore the return fields.
struct KeychainQuery : KeychainAttributes {
  MatchLimit matchLimit = MatchLimit::one;
  bool returnData = false;
  bool returnAttributes = false;
  bool returnRef = false;

  KeychainQuery() = default;
  // Matches the item whose attributes these are, for instance an attributes result of a search.
  explicit KeychainQuery(KeychainAttributes attributes) : KeychainAttributes(std::move(attributes)) {}
};

}  // namespace platform::security
