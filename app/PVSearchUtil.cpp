#include "app/PVSearchUtil.h"

namespace keyvant {

std::vector<std::string> PVSearchUtil::getScopes() const { return {}; }

}  // namespace keyvant
