/*
 * Derives a user's service lists by filtering text lists against each other; the list being
 * filtered sets the order, the other only decides membership.
 */
#include "search_ui/WidgetData/ServiceOrder.h"

#include <algorithm>

#include "search_client/Config/KSClientServiceNameConstants.h"

namespace searchkit {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// The entries of `from` that are in `within`, in the order of `from`.
std::vector<std::string> keptIn(const std::vector<std::string>& from, const std::vector<std::string>& within) {
  std::vector<std::string> kept;
  std::copy_if(from.begin(), from.end(), std::back_inserter(kept),
               [&within](const std::string& entry) { return contains(within, entry); });
  return kept;
}

}  // namespace

ServiceOrder ServiceOrder::derive(const std::vector<std::string>& accessible,
                                  const std::vector<std::string>& appSupported,
                                  const std::vector<std::string>& defaultOrder,
                                  const std::optional<std::vector<std::string>>& storedRemoved,
                                  const std::optional<std::vector<std::string>>& storedOrder) {
  // Keeps the order of `accessible`, which is therefore the order in which new services are
  // appended below.
  const auto valid = keptIn(keptIn(accessible, appSupported), defaultOrder);
  ServiceOrder order;
  order.removed = keptIn(storedRemoved.value_or(std::vector<std::string>()), valid);
  order.ordered = {searchclient::KSClientServiceNameConstants::All};
  const auto previous = keptIn(storedOrder ? *storedOrder : defaultOrder, valid);
  order.ordered.insert(order.ordered.end(), previous.begin(), previous.end());
  // With valid [mail, chat, docs], stored order [docs] and removed [chat], the result is "all",
  // docs, mail: docs is already listed and chat is held back. The check against the growing list
  // also keeps a service that is repeated in `valid` from being appended twice.
  for (const auto& service : valid) {
    if (!contains(order.ordered, service) && !contains(order.removed, service)) order.ordered.push_back(service);
  }
  return order;
}

}  // namespace searchkit
