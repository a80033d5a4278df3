#include "search_ui/Callouts/CalloutNibs.h"

#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutBussinessCardCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {

void registerCalloutNibs() {
  KeyValueTableViewCell::registerNib();
  SalixCalloutHeaderCell::registerNib();
  SalixCalloutBussinessCardCell::registerNib();
  SeparatorLineCell::registerNib();
}

}  // namespace searchkit
