/*
 * Looks up texts in the main bundle and fills their placeholders from left to right, with both
 * format overloads ending in the same loop.
 */
#include "app/Utils/Localized.h"

#include "platform/foundation/Bundle.h"

namespace keyvant {

std::string Localized::string(const std::string& key) {
  return platform::Bundle::main().localizedString(key, "", "");
}

std::string Localized::format(const std::string& key, const std::vector<std::string>& arguments) {
  auto text = string(key);
  std::size_t from = 0;
  for (const auto& argument : arguments) {
    // "%@ of %@" with "1" and "3" becomes "1 of %@", the search resumes at 1, and the result is "1
    // of 3".
    const auto placeholder = text.find("%@", from);
    // Arguments beyond the last placeholder are dropped.
    if (placeholder == std::string::npos) break;
    text.replace(placeholder, 2, argument);
    // Past the argument, so that a "%@" inside it stays as it is.
    from = placeholder + argument.size();
  }
  return text;
}

std::string Localized::format(const std::string& key, const std::string& argument) {
  return format(key, std::vector{argument});
}

}  // namespace keyvant
