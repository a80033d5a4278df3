/*
 * Each interface file's own class does the registering; a new one needs its call added here.
 */
#include "app/AppNibs.h"

#include "app/PVLogoutPopUpNib.h"
#include "app/PVNextButtonView.h"
#include "app/PVPopUpAlertNib.h"

namespace keyvant {

void AppNibs::registerAll() {
  PVPopUpAlertNib::registerNibs();
  PVLogoutPopUpNib::registerNibs();
  PVNextButtonView::registerNib();
}

}  // namespace keyvant
