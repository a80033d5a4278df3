#include "KAnalytics/common/KASystemInfo.h"

#include <cctype>

#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/Locale.h"

namespace kanalytics {

std::int64_t KASystemInfo::getTimeinLong() { return platform::Clock::current()->nowMilliseconds(); }

std::string KASystemInfo::getTime() { return std::to_string(getTimeinLong()); }

std::string KASystemInfo::getAppName() {
  const auto bundle = platform::Bundle::main();
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    const auto value = bundle.objectForInfoDictionaryKey(key);
    if (value && value->stringValue() && !value->stringValue()->empty()) return *value->stringValue();
  }
  return "";
}

std::string KASystemInfo::getBundleID() { return platform::Bundle::main().bundleIdentifier().value_or(""); }

std::optional<std::string> KASystemInfo::getAppVersion() {
  const auto version = platform::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
  if (!version || !version->stringValue()) return std::nullopt;
  return *version->stringValue();
}

std::string KASystemInfo::getSystemLanguage() {
  const auto languages = platform::Locale::preferredLanguages();
  return languages.empty() ? "en" : languages.front();
}

std::string KASystemInfo::getUUID() {
  // Kept in the app's container, so a reinstall gives a new one, as the vendor identifier does.
  const auto path = platform::DeviceDirectory::appContainer() / "vendor-identifier";
  if (const auto stored = platform::AtomicFile::read(path); stored && stored->size() == 36) return *stored;
  const auto hex =
      platform::crypto::Hex::encode(platform::crypto::secureRandomBytes(16).value_or(platform::Data(16)));
  std::string uuid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                     hex.substr(16, 4) + "-" + hex.substr(20, 12);
  for (auto& character : uuid)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  platform::AtomicFile::write(path, uuid);
  return uuid;
}

std::string KASystemInfo::getSystemOrientation() { return "Portrait"; }

}  // namespace kanalytics
