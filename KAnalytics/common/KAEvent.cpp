#include "KAnalytics/common/KAEvent.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAScreenObject.h"

namespace kanalytics {

KAEvent::KAEvent(std::optional<std::string> name, std::optional<std::string> group,
                 std::optional<std::string> eventId, std::optional<platform::PropertyValue> properties)
    : group_(std::move(group)),
      name_(std::move(name)),
      eventId_(std::move(eventId)),
      customProperties_(std::move(properties)) {
  const auto screen = KAGlobalQueue::sharedQueue()->currentScreen();
  screenName_ = screen && screen->screenName() ? *screen->screenName() : std::string("ScreenName Not Found");
}

nlohmann::json KAEvent::jsonify() const {
  nlohmann::json json = {{"starttime", startTime()},
                         {"endtime", endTime()},
                         {"eventgroup", group_.value_or("N/A")},
                         {"event", name_.value_or("N/A")},
                         {"screenname", screenName_.value_or("N/A")}};
  if (eventId_) json["eventid"] = *eventId_;
  if (customProperties_) json["customprop"] = customProperties_->toJson().value_or(nlohmann::json::object());
  return json;
}

void KAEvent::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  if (customProperties_) coder["event_properties"] = *customProperties_;
  KACoderValues::setString(coder, "name", name_);
  KACoderValues::setString(coder, "group", group_);
  KACoderValues::setString(coder, "eventId", eventId_);
  coder["isTimedEvent"] = isTimedEvent();
  KACoderValues::setString(coder, "screenName", screenName_);
}

void KAEvent::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  KAObject::initWithCoder(coder);
  name_ = KACoderValues::string(coder, "name");
  group_ = KACoderValues::string(coder, "group");
  eventId_ = KACoderValues::string(coder, "eventId");
  customProperties_ = KACoderValues::object(coder, "event_properties");
  setIsTimedEvent(KACoderValues::boolean(coder, "isTimedEvent"));
  screenName_ = KACoderValues::string(coder, "screenName");
}

}  // namespace kanalytics
