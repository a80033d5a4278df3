#pragma once

#include <cstdint>

namespace searchclient {
class WidgetDataResponse;
}

namespace searchkit {

class CoreDataStack;

// Writes a widget-data reply into the widget tables: the account and its services, then each
// service's block present in the reply, parents before their children. Each block goes through a
// child context of its own and is saved into the file before the next starts.
class WidgetDataWriter {
 public:
  // Off the main queue (on the store's write chain): it waits for the main queue to save.
  static void write(const searchclient::WidgetDataResponse& reply, const CoreDataStack& stack);
};

}  // namespace searchkit
