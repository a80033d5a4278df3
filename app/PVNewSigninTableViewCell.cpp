/*
 * Points the sign-in row's three label outlets at the base class's labels.
 */
#include "app/PVNewSigninTableViewCell.h"

namespace keyvant {

PVNewSigninTableViewCell::PVNewSigninTableViewCell() : PVActivityCell(kReuseIdentifier) {
  labelTitle = title_;
  labelSubtitle = subtitle_;
  labelDate = date_;
}

}  // namespace keyvant
