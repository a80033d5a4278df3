/*
 * Turns a tracking call into a queued record, closes records still open, and converts a record to
 * request JSON and archive entries. Adding checks the properties, settles the id through the
 * host's catalogue and hands the new record to the shared global queue. Ending settles an id too,
 * then searches the queued events in a block run by that same queue. An end time of 0 is what
 * marks a record as open, and ending changes that time in place.
 */
#include "KAnalytics/common/KAEvent.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KAEventsProtocol.h"
#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/KASystemInfo.h"

namespace kanalytics {

KAEvent::KAEvent(std::optional<std::string> name, std::optional<std::string> group,
                 std::optional<std::string> eventId, std::optional<platform::PropertyValue> properties)
    : group_(std::move(group)),
      name_(std::move(name)),
      eventId_(std::move(eventId)),
      customProperties_(std::move(properties)) {
  // With no current screen, or one without a name, the placeholder is stored, so the "N/A" screen
  // in jsonify is left for records not built here.
  const auto screen = KAGlobalQueue::sharedQueue()->currentScreen();
  screenName_ = screen && screen->screenName() ? *screen->screenName() : std::string("ScreenName Not Found");
}

namespace {

// Null covers both no catalogue and one that does not translate, so callers test a single pointer.
std::shared_ptr<const KAEventsProtocol> translationClass() {
  auto eventsClass = KABundle::getInstance().eventsProtocolClass();
  return eventsClass && eventsClass->answersFormatTypeToPrivateObject() ? eventsClass : nullptr;
}

// Whether an open event is the one an end names.
bool endMatches(const KAEvent& event, const std::optional<std::string>& name,
                const std::optional<std::string>& group, const std::optional<std::string>& eventId) {
  // A closed event keeps its first end time when the same end comes again.
  if (event.endTime() != 0) return false;
  if (eventId) return event.eventId() == eventId;
  // Without a group, the name alone decides: ending "load" closes open "load" events of the groups
  // "net" and "ui" alike.
  return event.name() == name && (!group || event.group() == group);
}

}  // namespace

void KAEvent::addEventWithName(const std::optional<std::string>& name,
                               const std::optional<std::string>& group,
                               const std::optional<std::string>& eventId,
                               const std::optional<platform::PropertyValue>& properties, bool /*isTimed*/) {
  if (!KAFilters::validateProperties(properties, KAFilters::kMaxPropertiesLength)) return;
  auto id = eventId;
  // A given id skips the catalogue. Otherwise the catalogue must be there, but when it finds no
  // translation the record is still made, with its name and group and no id.
  if (!id || id->empty()) {
    const auto eventsClass = translationClass();
    if (!eventsClass) return;
    const auto translated = eventsClass->formatTypeToPrivateObject(group, name);
    id = translated ? translated->value : std::nullopt;
  }
  // Made at once, so that it starts now and on the screen current now; queued in call order.
  KAGlobalQueue::sharedQueue()->addToQueue(std::make_shared<KAEvent>(name, group, id, properties));
}

void KAEvent::endTimedEvent(const std::optional<std::string>& name, const std::optional<std::string>& group,
                            const std::optional<std::string>& eventId) {
  auto id = eventId;
  if (!id) {
    if (const auto eventsClass = translationClass()) {
      const auto translated = eventsClass->formatTypeToPrivateObject(group, name);
      if (translated) id = translated->value;
    }
  }
  // Read before the block is queued, so a wait on the queue does not lengthen the event.
  const auto now = KASystemInfo::getTimeinLong();
  const auto queue = KAGlobalQueue::sharedQueue();
  // The block holds copies because the arguments are references that may be gone when it runs.
  queue->writeBlock([queue, name, group, id, now] {
    for (const auto& record : queue->queue(kKAEvents)) {
      // The cast relies on the events queue holding KAEvent records only.
      auto& event = static_cast<KAEvent&>(*record);
      if (!endMatches(event, name, group, id)) continue;
      event.setEndTime(now);
      event.setIsTimedEvent(true);
    }
  });
}

nlohmann::json KAEvent::jsonify() const {
  nlohmann::json json = {{"starttime", startTime()},
                         {"endtime", endTime()},
                         {"eventgroup", group_.value_or("N/A")},
                         {"event", name_.value_or("N/A")},
                         {"screenname", screenName_.value_or("N/A")}};
  if (eventId_) json["eventid"] = *eventId_;
  // Properties that do not convert go out as an empty object, while absent ones leave the key out.
  if (customProperties_) json["customprop"] = customProperties_->toJson().value_or(nlohmann::json::object());
  return json;
}

// The keys must stay equal to those in initWithCoder, or records archived earlier lose the field.
void KAEvent::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  if (customProperties_) coder["event_properties"] = *customProperties_;
  KACoderValues::setString(coder, "name", name_);
  KACoderValues::setString(coder, "group", group_);
  KACoderValues::setString(coder, "eventId", eventId_);
  coder["isTimedEvent"] = isTimedEvent();
  KACoderValues::setString(coder, "screenName", screenName_);
}

// The screen comes from the archive, not from the queue's current screen, so a restored event
// keeps the one it happened on.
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
