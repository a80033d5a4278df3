#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Guarded.h"

namespace kanalytics {

class KAEventsProtocol;

// The SDK's bundles and the host's event translation class.
class KABundle {
 public:
  static KABundle& getInstance();

  // The host app's bundle, also from inside one of its extensions.
  static platform::Bundle getMainBundle();
  // The SDK's resource bundles; none when missing.
  static std::optional<platform::Bundle> getAnalyticBundle();
  static std::optional<platform::Bundle> getBugSquashBundle();
  // The language folder of `lang` in the analytics resources, else those resources themselves.
  std::optional<platform::Bundle> getAnalyticLanguageBundle() const;
  // The same in the bug-report resources.
  std::optional<platform::Bundle> getBugSquashLanguageBundle() const;
  // A key's text in the SDK's "KAnalyticsLocalizable" table; empty when it has none.
  std::string localizedString(const std::string& key) const;
  // A key's text in the bug-report kit's "KBugSquashKitLocalizable" table; empty when it has none.
  std::string bugSquashString(const std::string& key) const;

  std::shared_ptr<const KAEventsProtocol> eventsProtocolClass() const { return eventsProtocolClass_.get(); }
  // Kept for the process; registered by the host during start-up.
  void setEventsProtocolClass(std::shared_ptr<const KAEventsProtocol> eventsClass) {
    eventsProtocolClass_.set(std::move(eventsClass));
  }
  std::string lang() const { return lang_.get(); }
  void setLang(std::string lang) { lang_.set(std::move(lang)); }
  // The host's region; kept, read by nothing.
  std::string location() const { return location_.get(); }
  void setLocation(std::string location) { location_.set(std::move(location)); }

 private:
  std::optional<platform::Bundle> languageFolderOf(std::optional<platform::Bundle> resources) const;
  static std::string textIn(const std::optional<platform::Bundle>& bundle, const std::string& key,
                            const std::string& table);

  platform::Guarded<std::shared_ptr<const KAEventsProtocol>> eventsProtocolClass_;
  platform::Guarded<std::string> lang_;
  platform::Guarded<std::string> location_;
};

// The bug-report kit's text for a key; empty when it has none.
inline std::string bugSquashText(const std::string& key) { return KABundle::getInstance().bugSquashString(key); }

// A kit text that is a format: its placeholders ("%@", "%lu", "%ld", "%d" ...) filled with
// `values` in order; placeholders beyond them are left as they are.
std::string bugSquashText(const std::string& key, const std::vector<std::string>& values);

}  // namespace kanalytics
