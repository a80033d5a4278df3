#pragma once

#include <string>

namespace keyvant {

// The app's visible texts, looked up by key in the main bundle's string table.
class Localized {
 public:
  // The key itself when the table has no text for it.
  static std::string string(const std::string& key);
  // The text of `key` with its one "%@" replaced by `argument`.
  static std::string format(const std::string& key, const std::string& argument);
};

}  // namespace keyvant
