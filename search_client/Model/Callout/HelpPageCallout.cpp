/*
 * Copies a help article's answer and address out of the reply; either stays absent when it is not
 * a text.
 */
#include "search_client/Model/Callout/HelpPageCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

HelpPageCallout::HelpPageCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  content = reader.text("answer");
  openingURL = reader.text("oURL");
}

}  // namespace searchclient
