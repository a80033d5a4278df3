#include "app/SignInPercentEncoding.h"

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"

namespace keyvant {

std::string SignInPercentEncoding::encode(std::string_view text) {
  // Beyond the reserved characters, whatever a URL's query may not hold ("{", "|", control
  // characters...) is escaped too: left raw, a device name holding one would make the grant
  // request unsendable.
  static const auto kAllowed = platform::CharacterSet::urlQueryAllowed().removing("!*'\"();:@&=+$,/?%#[] ");
  return platform::PercentEncoding::encode(text, kAllowed);
}

}  // namespace keyvant
