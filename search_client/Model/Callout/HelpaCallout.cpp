#include "search_client/Model/Callout/HelpaCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

HelpaCallout::HelpaCallout(const nlohmann::json& dictionary, std::optional<std::int64_t> moduleID) {
  const JSONFieldReader reader(dictionary);
  // Anything but an object reads as an empty one.
  const auto* resultMember = reader.object("result");
  const JSONFieldReader result(resultMember ? *resultMember : nlohmann::json::object());
  if (moduleID == kTicketsModule) {
    content = reader.text("actualContent");
    if (!content) content = result.text("Description");
    ownerName = result.text("Case Owner");
  } else if (moduleID == kSolutionsModule) {
    content = result.text("Answer");
    ownerName = result.text("Department");
    modifiedBy = result.text("Created By");
  }
}

}  // namespace searchclient
