#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEventsProtocol.h"

namespace kanalyticstest {

// A host catalogue: ids by "group/name"; a missing pair answers an object without a value.
class EventCatalogue : public kanalytics::KAEventsProtocol {
 public:
  explicit EventCatalogue(std::map<std::string, std::string> ids, bool answers = true)
      : ids_(std::move(ids)), answers_(answers) {}
  bool answersFormatTypeToPrivateObject() const override { return answers_; }
  std::optional<kanalytics::KAPrivateObject> formatTypeToPrivateObject(
      const std::optional<std::string>& group, const std::optional<std::string>& event) const override {
    const auto found = ids_.find(group.value_or("") + "/" + event.value_or(""));
    if (found == ids_.end()) return kanalytics::KAPrivateObject{};
    return kanalytics::KAPrivateObject{found->second};
  }

  // Registered as the host's translation class, as the host's start-up hook does.
  static void use(std::map<std::string, std::string> ids, bool answers = true) {
    kanalytics::KABundle::getInstance().setEventsProtocolClass(
        std::make_shared<EventCatalogue>(std::move(ids), answers));
  }

 private:
  std::map<std::string, std::string> ids_;
  bool answers_;
};

}  // namespace kanalyticstest
