#pragma once

namespace searchclient {

// What one service's list parse tells the host and the log about a dropped item.
struct WidgetDataListTexts {
  const char* serviceName;
  const char* parseMessage;
  // Only for services whose identifiers are unique within a list.
  const char* duplicatePrefix = nullptr;
};

}  // namespace searchclient
