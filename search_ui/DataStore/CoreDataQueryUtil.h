#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::objectstore {
class ManagedObject;
}

namespace searchkit {

// The filter options that hang on a choice (a help-desk portal's modules, a mail account's folders
// and labels): from the store when it has them, else from the search server, then kept. Main queue.
class CoreDataQueryUtil {
 public:
  using Rows = std::vector<std::shared_ptr<platform::objectstore::ManagedObject>>;
  // Called exactly once: the rows (stored, or just stored from the server's reply), or no rows and
  // the error of a store or request failure.
  using Completion = std::function<void(std::optional<Rows> rows, std::optional<platform::Error> error)>;

  static void fetchHelpaModulesForPortal(std::int64_t portalID, Completion completionHandlerForCoreData);
  // The e-mail address is not used.
  static void fetchQuilloFoldersForAccount(std::int64_t mailAccountID, const std::string& emailID,
                                           Completion completionHandlerForCoreData);
  static void fetchQuilloTagsForAccount(std::int64_t mailAccountID, const std::string& emailID,
                                        Completion completionHandlerForCoreData);
};

}  // namespace searchkit
