/*
 * Copies a wiki page's content and workspace name from the top level of the reply, each absent
 * unless it is a text.
 */
#include "search_client/Model/Callout/LorraCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

LorraCallout::LorraCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  content_ = reader.text("actualContent");
  workSpaceName_ = reader.text("wsName");
}

}  // namespace searchclient
