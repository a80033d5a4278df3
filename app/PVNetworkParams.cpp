/*
 * Gives the text name of an attachment key; a value outside the enumerators passes the switch and
 * yields an empty string.
 */
#include "app/PVNetworkParams.h"

namespace keyvant {

std::string rawValue(PVNetworkParams param) {
  switch (param) {
    case PVNetworkParams::sensitiveData:
      return "sensitiveData";
    case PVNetworkParams::headers:
      return "headers";
    case PVNetworkParams::signingPushToken:
      return "signingPushToken";
  }
  return {};
}

}  // namespace keyvant
