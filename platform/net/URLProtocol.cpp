/*
 * Keeps the process-wide list of protocol classes, told apart by type and guarded by one mutex. A
 * newly registered class goes to the front, and registeredClasses hands the list out in that
 * order.
 */
#include "platform/net/URLProtocol.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform::net {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<URLProtocol::Registration> classes;  // newest first
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void URLProtocol::registerClass(Registration registration) {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  // Registering again moves the class to the front rather than consulting it twice.
  std::erase_if(shared.classes, [&](const Registration& known) { return known.type == registration.type; });
  // Must follow the erase, which would otherwise remove the new entry too.
  shared.classes.insert(shared.classes.begin(), std::move(registration));
}

void URLProtocol::unregisterClass(std::type_index type) {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  std::erase_if(shared.classes, [&](const Registration& known) { return known.type == type; });
}

std::vector<URLProtocol::Registration> URLProtocol::registeredClasses() {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  // The copy is made under the lock, so the caller can go through it without the mutex while
  // classes come and go.
  return shared.classes;
}

void URLProtocol::resetRegisteredClasses() {
  auto& shared = registry();
  std::lock_guard lock(shared.mutex);
  shared.classes.clear();
}

URLProtocol::URLProtocol(URLRequest request, std::shared_ptr<URLProtocolClient> client)
    : request_(std::move(request)), client_(std::move(client)) {}

}  // namespace platform::net
