// A page of the contacts server's reply, as the contacts download reads it.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzInput.h"
#include "search_ui/WidgetData/ContactsPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = nlohmann::json::parse(keyvantfuzz::textOf(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  const auto page = searchkit::ContactsPage::read(json);
  if (page.kind() != searchkit::ContactsPage::Kind::contacts) {
    if (!page.contacts().empty() || page.entryCount() != 0) std::abort();
    return 0;
  }
  // Every object entry is read, no more than the list holds.
  if (page.contacts().size() > page.entryCount()) std::abort();
  for (const auto& contact : page.contacts()) {
    // Only a contact that names itself -1 is a placeholder.
    if (contact.isPlaceholder && contact.contactKUID != -1) std::abort();
  }
  return 0;
}
