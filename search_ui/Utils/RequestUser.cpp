/*
 * Ties a request to the number of the user it was made for, so a late answer can be checked
 * against the host's present user.
 */
#include "search_ui/Utils/RequestUser.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

RequestUser RequestUser::current() {
  return RequestUser(KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID()));
}

bool RequestUser::isStillCurrent() const {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->hostCurrentUserKUID()) == kuid_;
}

}  // namespace searchkit
