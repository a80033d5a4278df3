/*
 * Finds resources, info-dictionary values and localised texts below one folder. The process-wide
 * main bundle sits behind a lock and is handed out by copy; the copies share the memo of the last
 * info dictionary read. Info lookups all go through infoDictionaryIfKnown, which reads the file
 * again each time. Resource and text lookups both rely on preferredLocalization to pick a language
 * folder, and on staysInside to refuse names that lead elsewhere.
 */
#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsTableCache.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLocalizationSuffix = ".lproj";

Guarded<std::optional<Bundle>>& mainBundle() {
  static Guarded<std::optional<Bundle>> bundle;
  return bundle;
}

Bundle executableBundle() {
  std::error_code error;
  // The link names the running executable whatever the working directory is. If it cannot be read,
  // the bundle gets an empty path.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return Bundle(error ? fs::path() : executable.parent_path());
}

// Resource names come from callers: a relative path without ".." cannot lead out of the bundle.
bool staysInside(const fs::path& relative) {
  // An absolute path must be refused because joining it to the bundle's path would replace that
  // path altogether.
  if (relative.empty() || relative.is_absolute()) return false;
  return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

// "fr_CA" and "FR-ca" name one language.
std::string normalizedLanguage(std::string_view language) {
  std::string normalized;
  for (char c : language)
    normalized += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return normalized;
}

// The languages of the bundle's "<language>.lproj" folders, sorted so that the choice is stable.
std::vector<std::string> localizations(const fs::path& bundle) {
  std::vector<std::string> languages;
  std::error_code error;
  // With the error code, a missing or unreadable bundle folder ends the loop instead of throwing,
  // and no languages are found.
  for (fs::directory_iterator entry(bundle, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // The name must be longer than the suffix, so a folder called just ".lproj" names no language.
    // "fr.lproj" gives "fr".
    if (name.size() > kLocalizationSuffix.size() && name.ends_with(kLocalizationSuffix) &&
        entry->is_directory(error)) {
      languages.push_back(name.substr(0, name.size() - kLocalizationSuffix.size()));
    }
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

}  // namespace

Bundle Bundle::main() {
  return mainBundle().with([](std::optional<Bundle>& bundle) {
    // Filled on first use under the lock, so threads that arrive together get copies of one bundle
    // and share its memo.
    if (!bundle) bundle = executableBundle();
    return *bundle;
  });
}

void Bundle::setMain(Bundle bundle) { mainBundle().set(std::move(bundle)); }

// Only clears the slot; the next call to main() looks up the executable's folder again.
void Bundle::resetMain() { mainBundle().set(std::nullopt); }

// The info dictionary as last read.
struct Bundle::InfoMemo {
  // Absent until a read has settled, which differs from an empty dictionary: that one is a known
  // answer.
  Guarded<std::optional<PropertyValue::Dictionary>> read;
};

Bundle::Bundle(fs::path path) : path_(std::move(path)), info_(std::make_shared<InfoMemo>()) {}

PropertyValue::Dictionary Bundle::infoDictionary() const {
  return infoDictionaryIfKnown().value_or(PropertyValue::Dictionary());
}

std::optional<PropertyValue::Dictionary> Bundle::infoDictionaryIfKnown() const {
  const fs::path file = path_ / "Info.plist";
  const auto contents = AtomicFile::read(file, AtomicFile::kDocumentBytes);
  // Taken as empty, it would file the app's archives and settings under no name.
  if (!contents && !AtomicFile::isMissing(file)) return info_->read.get();
  const auto info = contents ? PropertyList::parse(*contents) : std::nullopt;
  const PropertyValue::Dictionary* dictionary = info ? info->dictionaryValue() : nullptr;
  // A missing file, text that does not parse and a root that is not a dictionary all become an
  // empty dictionary. It is remembered too, and replaces what was read before.
  PropertyValue::Dictionary read = dictionary != nullptr ? *dictionary : PropertyValue::Dictionary();
  info_->read.set(read);
  return read;
}

std::optional<PropertyValue> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  // This local copy keeps `found` valid until the value is returned.
  const auto info = infoDictionary();
  const auto found = info.find(key);
  if (found == info.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  const auto identifier = objectForInfoDictionaryKey(kIdentifierKey);
  // Points into `identifier`, so the text is copied out on return. A value that is not text counts
  // as no identifier.
  const std::string* text = identifier ? identifier->stringValue() : nullptr;
  if (text == nullptr) return std::nullopt;
  return *text;
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                const std::string& subdirectory) const {
  if (name.empty()) return std::nullopt;
  // Accepts "png" and ".png" alike: "icon" with ".png" in "img" becomes "img/icon.png". An empty
  // type leaves the name as it is.
  const std::string extension = type.starts_with('.') ? type.substr(1) : type;
  const fs::path relative = fs::path(subdirectory) / (extension.empty() ? name : name + "." + extension);
  // Checked on the joined path, so a ".." or an absolute path is caught in the name, the type or
  // the subdirectory.
  if (!staysInside(relative)) return std::nullopt;
  std::error_code error;
  if (fs::exists(path_ / relative, error)) return path_ / relative;
  if (const auto language = preferredLocalization()) {
    const fs::path localized = path_ / (*language + std::string(kLocalizationSuffix)) / relative;
    if (fs::exists(localized, error)) return localized;
  }
  return std::nullopt;
}

std::optional<std::string> Bundle::preferredLocalization() const {
  const auto available = localizations(path_);
  const auto find = [&](std::string_view wanted) -> std::optional<std::string> {
    const auto match = std::find_if(available.begin(), available.end(), [&](const std::string& language) {
      // Both sides are normalised for the comparison, but the folder's own spelling is returned,
      // since callers build a path from it.
      return normalizedLanguage(language) == normalizedLanguage(wanted);
    });
    if (match == available.end()) return std::nullopt;
    return *match;
  };
  for (std::string language : Locale::preferredLanguages()) {
    while (!language.empty()) {
      if (auto match = find(language)) return match;
      // Cuts one subtag per round: "zh-Hant-TW", then "zh-Hant", then "zh". All prefixes of one
      // language are tried before the next preferred language.
      const auto cut = language.find_last_of("-_");
      if (cut == std::string::npos) break;
      language.resize(cut);
    }
  }
  if (auto base = find("Base")) return base;
  return find("en");
}

std::string Bundle::localizedString(const std::string& key, const std::string& value,
                                    const std::string& table) const {
  return localizedStringIfReadable(key, value, table).value_or(value.empty() ? key : value);
}

std::optional<std::string> Bundle::localizedStringIfReadable(const std::string& key, const std::string& value,
                                                             const std::string& table) const {
  const fs::path tableFile = (table.empty() ? std::string("Localizable") : table) + ".strings";
  // A language folder opened as a bundle of its own holds its tables directly.
  const bool isLocalization = path_.extension().string() == kLocalizationSuffix;
  const auto language = isLocalization ? std::optional<std::string>("") : preferredLocalization();
  if (language) {
    // Inside a language folder the table's name is the whole relative path; elsewhere the chosen
    // folder goes in front.
    const fs::path file = isLocalization ? tableFile : fs::path(*language + std::string(kLocalizationSuffix)) / tableFile;
    if (staysInside(file)) {
      const auto entries = StringsTableCache::shared().table(path_ / file);
      // Absent here means the table could not be consulted, unlike a key that is not in it.
      // localizedString turns this into the fallback text.
      if (!entries) return std::nullopt;
      if (const auto found = entries->find(key); found != entries->end()) return found->second;
    }
  }
  // Reached when no localisation fits, the table's name would leave the bundle, or the table lacks
  // the key.
  return value.empty() ? key : value;
}

}  // namespace platform
