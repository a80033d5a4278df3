/*
 * Fills a help-desk record from the reply, with the module number deciding which keys are read.
 * Values come from the nested "result" object, save a ticket's "actualContent", which lies beside
 * it.
 */
#include "search_client/Model/Callout/HelpaCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

HelpaCallout::HelpaCallout(const nlohmann::json& dictionary, std::optional<std::int64_t> moduleID) {
  const JSONFieldReader reader(dictionary);
  // The reader takes anything but an object, null included, for an empty one.
  static const nlohmann::json kAbsent;
  const auto* resultMember = reader.member("result");
  const JSONFieldReader result(resultMember ? *resultMember : kAbsent);
  if (moduleID == kTicketsModule) {
    content = reader.text("actualContent");
    // The fallback applies only when "actualContent" is missing or not a text; an empty text is
    // kept.
    if (!content) content = result.text("Description");
    ownerName = result.text("Case Owner");
  } else if (moduleID == kSolutionsModule) {
    content = result.text("Answer");
    ownerName = result.text("Department");
    modifiedBy = result.text("Created By");
  }
}

}  // namespace searchclient
