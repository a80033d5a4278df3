#include "search_ui/Utils/URLValidator.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/foundation/TextMatching.h"
#include "platform/foundation/URL.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/BundlePropertyList.h"

namespace searchkit {
namespace {

constexpr const char* kResourceName = "TrustedURLs";
constexpr const char* kResourceType = "plist";
constexpr const char* kTrustedURLsKey = "trusted_urls";

// Image downloads ask from whatever thread their token arrives on.
std::mutex& listMutex() {
  static std::mutex mutex;
  return mutex;
}

// Read once found; a missing file is looked for again at the next call. Under listMutex().
std::optional<platform::PropertyValue::Dictionary>& resourceFileDictionary() {
  static std::optional<platform::PropertyValue::Dictionary> dictionary;
  return dictionary;
}

const platform::PropertyValue::Dictionary* trustedList() {
  auto& dictionary = resourceFileDictionary();
  if (!dictionary) {
    const auto bundle = KeloSearchKit::frameworkBundle();
    if (bundle.pathForResource(kResourceName, kResourceType)) {
      auto contents = BundlePropertyList::contentsOfFile(std::string(kResourceName) + "." + kResourceType, bundle);
      if (!contents.empty()) dictionary = std::move(contents);
    }
  }
  return dictionary ? &*dictionary : nullptr;
}

}  // namespace

bool URLValidator::isTrustedHostURL(const std::string& url) {
  std::lock_guard lock(listMutex());
  const auto* dictionary = trustedList();
  const auto address = platform::URL::make(url);
  if (!address) return false;
  const auto host = platform::TextMatching::lowercased(address->host().value_or(""));
  if (!dictionary) return false;
  const auto entry = dictionary->find(kTrustedURLsKey);
  if (entry == dictionary->end() || !entry->second.arrayValue()) return false;
  const auto& list = *entry->second.arrayValue();
  const bool allTexts = std::all_of(list.begin(), list.end(), [](const auto& item) { return item.stringValue(); });
  if (list.empty() || !allTexts) return false;
  return std::any_of(list.begin(), list.end(), [&](const auto& item) { return *item.stringValue() == host; });
}

void URLValidator::reset() {
  std::lock_guard lock(listMutex());
  resourceFileDictionary().reset();
}

}  // namespace searchkit
