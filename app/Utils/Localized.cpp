#include "app/Utils/Localized.h"

#include "platform/foundation/Bundle.h"

namespace keyvant {

std::string Localized::string(const std::string& key) {
  return platform::Bundle::main().localizedString(key, "", "");
}

std::string Localized::format(const std::string& key, const std::string& argument) {
  auto text = string(key);
  if (const auto placeholder = text.find("%@"); placeholder != std::string::npos) text.replace(placeholder, 2, argument);
  return text;
}

}  // namespace keyvant
