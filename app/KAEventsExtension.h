#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "KAnalytics/common/KAEventsProtocol.h"
#include "app/KAEventType.h"

namespace keyvant {

// The app's event catalogue and the translation the analytics engine asks of it. The rows are
// constant, so lookups may run on any thread at once.
class KAEventsExtension : public kanalytics::KAEventsProtocol {
 public:
  struct Row {
    std::string_view eventId;  // 13 decimal digits; collected data is keyed on it, never change it
    std::string_view group;
    std::string_view event;
  };
  static const std::array<Row, kKAEventTypeCount>& catalogue();

  // The row's id; none for a value outside the catalogue.
  static std::optional<std::string> eventID(KAEventType forType);

  bool answersFormatTypeToPrivateObject() const override { return true; }
  // Matched on the joined "group_event" text, exact case.
  std::optional<kanalytics::KAPrivateObject> formatTypeToPrivateObject(
      const std::optional<std::string>& group, const std::optional<std::string>& event) const override;
  std::optional<kanalytics::KAPrivateObject> formatTypeToPrivateObjectFromEventId(
      const std::optional<std::string>& eventId) const override;
};

}  // namespace keyvant
