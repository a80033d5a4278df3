/*
 * Finds the SDK's resource bundles on disk and reads localised texts from them. A lookup goes from
 * the resource bundle to the folder of the current language, then to a named string table, and
 * each missing piece falls back to the wider bundle or to an empty text. The language is read anew
 * on each lookup, so setLang takes effect at once.
 */
#include "KAnalytics/common/KABundle.h"

#include <filesystem>
#include <string_view>

#include "KAnalytics/Resources.h"
#include "KAnalytics/common/KAFileManager.h"

namespace kanalytics {
namespace {

std::optional<platform::Bundle> bundleIfPresent(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return std::nullopt;
  return platform::Bundle(path);
}

}  // namespace

KABundle& KABundle::getInstance() {
  static KABundle bundle;
  return bundle;
}

platform::Bundle KABundle::getMainBundle() {
  auto main = platform::Bundle::main();
  if (!KAFileManager::sharedInstance().isAppExtension()) return main;
  // An extension's bundle lies in the app's "PlugIns" folder.
  return platform::Bundle(main.bundlePath().parent_path().parent_path());
}

std::optional<platform::Bundle> KABundle::getAnalyticBundle() {
  return bundleIfPresent(resourcesDirectory() / "KAnalyticsResources.bundle");
}

std::optional<platform::Bundle> KABundle::getBugSquashBundle() {
  return bundleIfPresent(resourcesDirectory() / "KBugSquashResources.bundle");
}

std::optional<platform::Bundle> KABundle::getAnalyticLanguageBundle() const {
  return languageFolderOf(getAnalyticBundle());
}

// The kit's string table lies with the analytics texts, not with the kit's screens.
std::optional<platform::Bundle> KABundle::getBugSquashLanguageBundle() const {
  return languageFolderOf(getAnalyticBundle());
}

std::optional<platform::Bundle> KABundle::languageFolderOf(std::optional<platform::Bundle> resources) const {
  const auto language = lang();
  // Without a language, or without resources, the input is handed back as it came, so a missing
  // bundle stays missing.
  if (!resources || language.empty()) return resources;
  // For "de" this looks for "de.lproj" inside the resources; when there is no such folder, the
  // resources themselves are used.
  if (auto folder = bundleIfPresent(resources->bundlePath() / (language + ".lproj"))) return folder;
  return resources;
}

std::string KABundle::localizedString(const std::string& key) const {
  return textIn(getAnalyticLanguageBundle(), key, "KAnalyticsLocalizable");
}

std::string KABundle::bugSquashString(const std::string& key) const {
  return textIn(getBugSquashLanguageBundle(), key, "KBugSquashKitLocalizable");
}

std::string KABundle::textIn(const std::optional<platform::Bundle>& bundle, const std::string& key,
                             const std::string& table) {
  if (!bundle) return "";
  // The platform answers a key without a text with the key itself.
  const auto text = bundle->localizedString(key, "", table);
  // A text that happens to equal its key therefore also reads as empty.
  return text == key ? "" : text;
}

// Walks the format once, copying plain characters and replacing each recognised conversion with
// the next value. Values go to the result, not back into the format, so a percent sign inside one
// is never taken for a placeholder. A key without a text gives an empty result.
std::string bugSquashText(const std::string& key, const std::vector<std::string>& values) {
  const std::string format = bugSquashText(key);
  std::string result;
  std::size_t next = 0;
  for (std::size_t at = 0; at < format.size(); ++at) {
    // Once the values run out, or at a percent sign that ends the text, characters are copied as
    // they stand: "%lu of %@" with the single value "3" gives "3 of %@".
    if (format[at] != '%' || at + 1 >= format.size() || next >= values.size()) {
      result += format[at];
      continue;
    }
    // The conversion ends at its first letter other than a length modifier.
    std::size_t end = at + 1;
    while (end < format.size() && (format[end] == 'l' || format[end] == 'h' || format[end] == 'q')) ++end;
    if (end < format.size() && std::string_view("@dilu").find(format[end]) != std::string_view::npos) {
      result += values[next++];
      // Moves to the conversion's last letter; the loop's own step then passes it.
      at = end;
    } else {
      // Only the percent sign is copied and scanning goes on at the next character, so "%.2f"
      // comes out unchanged.
      result += format[at];
    }
  }
  return result;
}

}  // namespace kanalytics
