/*
 * Hands out the activity cell's own labels as this row's outlets.
 */
#include "app/PVBasicTableViewCell.h"

namespace keyvant {

PVBasicTableViewCell::PVBasicTableViewCell() : PVActivityCell(kReuseIdentifier) {
  labelDate = date_;
  labelTitle = title_;
  labelSubtitle = subtitle_;
}

}  // namespace keyvant
