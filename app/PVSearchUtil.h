#pragma once

#include <string>
#include <vector>

namespace keyvant {

// The OAuth scopes the searchable services need.
class PVSearchUtil {
 public:
  // Sorted in ascending order. Empty until the search framework can name them.
  std::vector<std::string> getScopes() const;
};

}  // namespace keyvant
