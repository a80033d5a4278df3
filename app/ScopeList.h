#pragma once

#include <string>
#include <vector>

namespace keyvant {

// OAuth scopes as the accounts server takes them in one text.
class ScopeList {
 public:
  // The scopes in order, separated by ",".
  static std::string joined(const std::vector<std::string>& scopes);
};

}  // namespace keyvant
