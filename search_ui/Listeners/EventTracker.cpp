/*
 * Turns a service key into a call on that service's own listener type. The two date-range events
 * share one routing table, while sort changes have their own, because the listener types offer
 * different callbacks. Both tables end in one helper that fetches the listener from the host's
 * registry at the moment of the event, so nothing is cached here. Debug lines take the same last
 * step without looking at a service.
 */
#include "search_ui/Listeners/EventTracker.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Listeners/HelpaFilterActionListener.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/JabbroFilterActionListener.h"
#include "search_ui/Listeners/LorraFilterActionListener.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/Listeners/ScriboFilterActionListener.h"
#include "search_ui/Listeners/SearchKitDiagnosticLogCollector.h"
#include "search_ui/Listeners/TriboFilterActionListener.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;

// Calls `event` on the listener when the host has one in that slot.
template <typename Listener, typename Event>
void tell(std::shared_ptr<Listener> (SearchKitEventListeners::*slot)() const, Event&& event) {
  // The listener type is deduced from the getter passed as `slot`. The local strong reference
  // lasts until `event` returns, and the event runs on the calling thread.
  if (const auto listener = hostListener(slot)) event(*listener);
}

// The date-range choices of the services whose filters offer them.
template <typename Event>
void tellDateRangeListener(const std::string& serviceName, Event&& event) {
  // `event` is passed on as an lvalue, not forwarded, so it stays usable for each test below.
  if (serviceName == Services::Jabbro) tell(&SearchKitEventListeners::getJabbroFilterActionListener, event);
  if (serviceName == Services::Tribo) tell(&SearchKitEventListeners::getTriboFilterActionListener, event);
  if (serviceName == Services::Lorra) tell(&SearchKitEventListeners::getLorraFilterActionListener, event);
  if (serviceName == Services::Quillo) tell(&SearchKitEventListeners::getQuilloFilterActionListener, event);
}

}  // namespace

// The listener types share no base class, so a generic lambda is compiled once for each of them.
// Quillo is missing here because its listener has no sort callback; a sort change with its key
// reaches nobody.
void EventTracker::changeSortOption(const std::string& sortOption, const std::string& serviceName) {
  const auto changed = [&sortOption](auto& listener) { listener.didChangeSortByOption(sortOption); };
  if (serviceName == Services::Jabbro) tell(&SearchKitEventListeners::getJabbroFilterActionListener, changed);
  if (serviceName == Services::Tribo) tell(&SearchKitEventListeners::getTriboFilterActionListener, changed);
  // The Documents key leads to the Scribo listener: the key and the listener go by different
  // names.
  if (serviceName == Services::Documents) tell(&SearchKitEventListeners::getScriboFilterActionListener, changed);
  if (serviceName == Services::Helpa) tell(&SearchKitEventListeners::getHelpaFilterActionListener, changed);
  if (serviceName == Services::Lorra) tell(&SearchKitEventListeners::getLorraFilterActionListener, changed);
}

void EventTracker::selectDateRangeOption(const std::string& serviceName) {
  tellDateRangeListener(serviceName, [](auto& listener) { listener.didSelectDateRangeOptions(); });
}

void EventTracker::selectCustomDateRangeOption(const std::string& serviceName) {
  tellDateRangeListener(serviceName, [](auto& listener) { listener.didSelectCustomDateRangeOption(); });
}

void EventTracker::debugLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                            const std::string& logMsg) {
  tell(&SearchKitEventListeners::getDiagLogCollector,
       [&](SearchKitDiagnosticLogCollector& collector) { collector.debugLog(fileName, lineNumber, functionName, logMsg); });
}

}  // namespace searchkit
