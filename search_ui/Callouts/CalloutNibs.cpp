#include "search_ui/Callouts/CalloutNibs.h"

#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"

namespace searchkit {

void registerCalloutNibs() {
  KeyValueTableViewCell::registerNib();
  AttachmentCell::registerNib();
}

}  // namespace searchkit
