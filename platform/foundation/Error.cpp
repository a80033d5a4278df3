/*
 * Builds error values and turns them into text, with description() quoting the sentence that
 * localizedDescription() picks.
 */
#include "platform/foundation/Error.h"

#include <utility>

namespace platform {

Error::Error(std::string domain, std::int64_t code, std::map<std::string, std::string> userInfo)
    : domain(std::move(domain)), code(code), userInfo(std::move(userInfo)) {}

Error Error::withDescription(std::string domain, std::int64_t code, std::string description) {
  return Error(std::move(domain), code, {{kLocalizedDescriptionKey, std::move(description)}});
}

std::string Error::localizedDescription() const {
  if (auto found = userInfo.find(kLocalizedDescriptionKey); found != userInfo.end()) {
    return found->second;
  }
  // Domain "Net" with code 7 ends in "(Net error 7.)".
  return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::string Error::description() const {
  // A description held in the user info shows up twice: in the quotes here and again among the
  // pairs below.
  std::string text = "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" +
                     localizedDescription() + "\"";
  if (!userInfo.empty()) {
    text += " UserInfo={";
    bool first = true;
    // The map is sorted, so equal errors print their pairs in the same order.
    for (const auto& [key, value] : userInfo) {
      text += (first ? "" : ", ") + key + "=" + value;
      first = false;
    }
    text += "}";
  }
  return text;
}

}  // namespace platform
