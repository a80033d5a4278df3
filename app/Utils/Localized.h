#pragma once

#include <string>
#include <vector>

namespace keyvant {

// The app's visible texts, looked up by key in the main bundle's string table.
class Localized {
 public:
  // The key itself when the table has no text for it.
  static std::string string(const std::string& key);
  // The text of `key` with each "%@" in turn replaced by the next argument; a placeholder
  // without an argument stays.
  static std::string format(const std::string& key, const std::vector<std::string>& arguments);
  // The key's text used as a format with one text argument, which replaces its first "%@".
  static std::string format(const std::string& key, const std::string& argument);
};

}  // namespace keyvant
