#pragma once

#include <string>
#include <vector>

namespace keyvant {

// The searchable services and the OAuth scopes they need.
class PVSearchUtil {
 public:
  // Enables the app's searchable services in the search framework (a process-wide side effect)
  // and answers the scopes they need, sorted in ascending order.
  std::vector<std::string> getScopes() const;
};

}  // namespace keyvant
