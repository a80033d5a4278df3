#include "search_ui/Callouts/CalloutNibs.h"

#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"

namespace searchkit {

void registerCalloutNibs() {
  CalloutVCMetaDataCell::registerNib();
  CalloutWebViewCell::registerNib();
  KeyValueTableViewCell::registerNib();
}

}  // namespace searchkit
