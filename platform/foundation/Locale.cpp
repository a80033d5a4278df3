#include "platform/foundation/Locale.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Settings {
  std::vector<std::string> preferredLanguages{"en-US"};
  std::string identifier = "en_US";
  std::string timeZone = "UTC";
};

struct SettingsHolder {
  std::mutex mutex;
  Settings settings;
};

SettingsHolder& holder() {
  static SettingsHolder instance;
  return instance;
}

template <typename Read>
auto read(Read readSetting) {
  auto& h = holder();
  std::lock_guard lock(h.mutex);
  return readSetting(h.settings);
}

template <typename Write>
void write(Write writeSetting) {
  auto& h = holder();
  std::lock_guard lock(h.mutex);
  writeSetting(h.settings);
}

}  // namespace

std::vector<std::string> Locale::preferredLanguages() {
  return read([](const Settings& s) { return s.preferredLanguages; });
}

void Locale::setPreferredLanguages(std::vector<std::string> languages) {
  write([&](Settings& s) { s.preferredLanguages = std::move(languages); });
}

std::string Locale::currentIdentifier() {
  return read([](const Settings& s) { return s.identifier; });
}

void Locale::setCurrentIdentifier(std::string identifier) {
  write([&](Settings& s) { s.identifier = std::move(identifier); });
}

std::string Locale::currentTimeZone() {
  return read([](const Settings& s) { return s.timeZone; });
}

void Locale::setCurrentTimeZone(std::string identifier) {
  write([&](Settings& s) { s.timeZone = std::move(identifier); });
}

void Locale::reset() {
  write([](Settings& s) { s = Settings{}; });
}

}  // namespace platform
