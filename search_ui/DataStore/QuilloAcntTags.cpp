/*
 * Creates a label row for a mail account, or returns null when no row of this class could be
 * inserted.
 */
#include "search_ui/DataStore/QuilloAcntTags.h"

namespace searchkit {

std::shared_ptr<QuilloAcntTags> QuilloAcntTags::make(std::int64_t tagID, const std::string& tagName,
                                                     std::int64_t accountID, const std::string& tagColor,
                                                     platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("tag_id", tagID);
  row->setValue("tag_name", tagName);
  row->setValue("account_id", accountID);
  // The colour code is stored as passed, without parsing, so tag_color() gives back the caller's
  // own text.
  row->setValue("tag_color", tagColor);
  return row;
}

}  // namespace searchkit
