#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Guarded.h"

namespace kanalytics {

class KAEventsProtocol;

// The SDK's bundles and the host's event translation class.
class KABundle {
 public:
  static KABundle& getInstance();

  std::shared_ptr<const KAEventsProtocol> eventsProtocolClass() const { return eventsProtocolClass_.get(); }
  // Kept for the process; registered by the host during start-up.
  void setEventsProtocolClass(std::shared_ptr<const KAEventsProtocol> eventsClass) {
    eventsProtocolClass_.set(std::move(eventsClass));
  }
  std::string lang() const { return lang_.get(); }
  void setLang(std::string lang) { lang_.set(std::move(lang)); }

 private:
  platform::Guarded<std::shared_ptr<const KAEventsProtocol>> eventsProtocolClass_;
  platform::Guarded<std::string> lang_;
};

}  // namespace kanalytics
