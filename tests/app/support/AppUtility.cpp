/*
 * Puts a newly made build into the shared utility on each call, then returns it.
 */
#include "tests/app/support/AppUtility.h"

#include "app/PVUtilAppBuild.h"

namespace apptest {

std::shared_ptr<keyvant::PVUtil> appUtility() {
  auto utility = keyvant::PVUtil::shared();
  utility->setBuild(std::make_shared<keyvant::PVUtilAppBuild>());
  return utility;
}

}  // namespace apptest
