#include "app/AppNibs.h"

#include "app/PVPopUpAlertNib.h"

namespace keyvant {

void AppNibs::registerAll() { PVPopUpAlertNib::registerNibs(); }

}  // namespace keyvant
