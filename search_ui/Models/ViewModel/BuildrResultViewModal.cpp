#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"

#include "platform/foundation/DateFormatter.h"
#include "search_ui/Utils/DateUtils.h"

namespace searchkit {
namespace {

// How the low-code service writes a creation time.
constexpr const char* kCreationTimePattern = "yyyy-MM-dd HH:mm:ss.SSS";

}  // namespace

std::string BuildrResultViewModal::getAppCreationDate() const {
  const auto created =
      DateUtils::cachedFormatter(kCreationTimePattern)->date(buildrResult->getAppCreationTime());
  return created ? displayableDate(*created) : std::string();
}

}  // namespace searchkit
