#include "search_ui/Constants/I18NUtil.h"

#include <map>
#include <mutex>

#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

constexpr const char* kStringTable = "KeloSearchKit";

struct ResolvedTexts {
  std::mutex mutex;
  std::map<std::string, std::string> byKey;
};

ResolvedTexts& resolvedTexts() {
  static ResolvedTexts texts;
  return texts;
}

}  // namespace

std::string I18NUtil::localised(const std::string& key, const std::string& defaultText) {
  auto& texts = resolvedTexts();
  // Held through the lookup: concurrent first readers wait for the one lookup.
  std::lock_guard lock(texts.mutex);
  const auto known = texts.byKey.find(key);
  if (known != texts.byKey.end()) return known->second;
  auto text = KeloSearchKit::frameworkBundle().localizedStringIfReadable(key, defaultText, kStringTable);
  // A table that cannot be read now is read again on the next call instead of leaving the default.
  if (!text) return defaultText.empty() ? key : defaultText;
  texts.byKey.emplace(key, *text);
  return *text;
}

void I18NUtil::reset() {
  auto& texts = resolvedTexts();
  std::lock_guard lock(texts.mutex);
  texts.byKey.clear();
}

std::string I18NUtil::ResultVC::SettingOptions::Dismiss() { return SaveSearchDialog::CancelButtonName(); }

}  // namespace searchkit
