#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace platform {

// A deliverable's folder of resources: "Info.plist", resource files and "<language>.lproj"
// folders of string tables ("<table>.strings").
class Bundle {
 public:
  // The info-dictionary key whose text identifies the bundle.
  static constexpr const char* kIdentifierKey = "CFBundleIdentifier";

  explicit Bundle(std::filesystem::path path);

  // The running program's bundle: its executable's folder unless set.
  // One per process: an extension loaded into the app keeps its own (extension/ProcessObjects.map).
  static Bundle main();
  static void setMain(Bundle bundle);
  // Back to the executable's folder.
  static void resetMain();

  const std::filesystem::path& bundlePath() const { return path_; }

  // Empty when "Info.plist" is missing or is not a dictionary. One that is there but cannot be read
  // now (no descriptor left) answers as this bundle, or a copy of it, last read it.
  PropertyValue::Dictionary infoDictionary() const;
  // The same, but absent while "Info.plist" cannot be read and never was: what is derived from it
  // (the app's name, its identifier) is not known then, and names nothing stored.
  std::optional<PropertyValue::Dictionary> infoDictionaryIfKnown() const;
  std::optional<PropertyValue> objectForInfoDictionaryKey(const std::string& key) const;
  std::optional<std::string> bundleIdentifier() const;

  // "<name>.<type>" in `subdirectory`, first outside any localisation, then in the preferred
  // one. Absent when missing or when the names would lead out of the bundle.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                       const std::string& subdirectory = "") const;

  // The localisation that best fits Locale::preferredLanguages(): for each preferred language
  // in turn an exact match ("fr-CA"), then ever shorter prefixes ("fr"); failing all, "Base",
  // then "en". Absent when the bundle has none of these.
  std::optional<std::string> preferredLocalization() const;

  // `key` looked up in `table` ("Localizable" when empty) of the preferred localisation; when
  // missing, `value` if not empty, else the key itself.
  std::string localizedString(const std::string& key, const std::string& value,
                              const std::string& table) const;
  // The same; absent while the table is there but cannot be read now, for a caller that keeps the
  // texts it looked up and would otherwise keep the key in place of the text.
  std::optional<std::string> localizedStringIfReadable(const std::string& key, const std::string& value,
                                                       const std::string& table) const;

 private:
  struct InfoMemo;

  std::filesystem::path path_;
  // Shared by the copies, as the main bundle is handed out by copy.
  std::shared_ptr<InfoMemo> info_;
};

}  // namespace platform
