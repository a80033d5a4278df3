/*
 * Finds an identifier by linear search, so the cost of each lookup grows with the number accepted.
 */
#include "search_client/Model/WidgetData/WidgetDataIdentifierList.h"

#include <algorithm>

namespace searchclient {

bool WidgetDataIdentifierList::contains(std::int64_t identifier) const {
  return std::find(identifiers_.begin(), identifiers_.end(), identifier) != identifiers_.end();
}

}  // namespace searchclient
