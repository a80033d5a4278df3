#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A folder of a mail account.
class QuilloAcntFolders final : public StoreEntity<QuilloAcntFolders> {
 public:
  static constexpr const char* kEntityName = "QuilloAcntFolders";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<QuilloAcntFolders> make(std::int64_t folderID, const std::string& folderName,
                                                 std::int64_t accountID,
                                                 platform::objectstore::ManagedObjectContext& context);

  std::int64_t folder_id() const { return int64Value("folder_id"); }
  std::optional<std::string> folder_name() const { return optionalText("folder_name"); }
  std::int64_t account_id() const { return int64Value("account_id"); }
};

}  // namespace searchkit
