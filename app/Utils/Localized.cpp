#include "app/Utils/Localized.h"

#include "platform/foundation/Bundle.h"

namespace keyvant {

std::string Localized::string(const std::string& key) {
  return platform::Bundle::main().localizedString(key, "", "");
}

}  // namespace keyvant
