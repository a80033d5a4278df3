#include "search_ui/Callouts/CalloutNibs.h"

#include "search_ui/Callouts/KeyValueTableViewCell.h"

namespace searchkit {

void registerCalloutNibs() { KeyValueTableViewCell::registerNib(); }

}  // namespace searchkit
