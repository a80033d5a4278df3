/*
 * Joins scopes with commas, without escaping them; an empty list gives an empty text.
 */
#include "app/ScopeList.h"

namespace keyvant {

std::string ScopeList::joined(const std::vector<std::string>& scopes) {
  std::string text;
  for (const auto& scope : scopes) text += (text.empty() ? "" : ",") + scope;
  return text;
}

}  // namespace keyvant
