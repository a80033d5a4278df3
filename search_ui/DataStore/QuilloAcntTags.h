#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A label of a mail account, with its colour code.
class QuilloAcntTags final : public StoreEntity<QuilloAcntTags> {
 public:
  static constexpr const char* kEntityName = "QuilloAcntTags";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<QuilloAcntTags> make(std::int64_t tagID, const std::string& tagName,
                                              std::int64_t accountID, const std::string& tagColor,
                                              platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_id() const { return int64Value("account_id"); }
  std::optional<std::string> tag_color() const { return optionalText("tag_color"); }
  std::optional<std::string> tag_name() const { return optionalText("tag_name"); }
  std::int64_t tag_id() const { return int64Value("tag_id"); }
};

}  // namespace searchkit
