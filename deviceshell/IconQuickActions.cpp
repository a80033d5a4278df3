/*
 * Builds one list of quick actions from two sources, the declared entries of the main bundle first
 * and the running app's own after them.
 */
#include "deviceshell/IconQuickActions.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/ui/Application.h"

namespace deviceshell {
namespace {

// The pointer leads into `item`, so it is good only while that dictionary lives; null when the key
// is absent.
const std::string* text(const platform::PropertyValue::Dictionary& item, const char* key) {
  const auto found = item.find(key);
  return found == item.end() ? nullptr : found->second.stringValue();
}

}  // namespace

std::vector<platform::ui::ShortcutItem> IconQuickActions::offered() {
  std::vector<platform::ui::ShortcutItem> items;
  const auto declared = platform::Bundle::main().objectForInfoDictionaryKey(kInfoKey);
  const auto* list = declared ? declared->arrayValue() : nullptr;
  // The conditional makes a copy of the array, or an empty one when nothing is declared. The loop
  // keeps it alive, so the pointers taken below hold for their pass.
  for (const auto& entry : list ? *list : platform::PropertyValue::Array{}) {
    const auto* item = entry.dictionaryValue();
    const auto* type = item ? text(*item, kTypeKey) : nullptr;
    // The home screen leaves out an entry without a type or a title.
    const auto* title = item ? text(*item, kTitleKey) : nullptr;
    if (!type || !title) continue;
    const auto* icon = text(*item, kIconFileKey);
    items.push_back({*type, *title, std::nullopt, icon ? std::optional(*icon) : std::nullopt, {}});
  }
  const auto& added = platform::ui::Application::shared().shortcutItems();
  items.insert(items.end(), added.begin(), added.end());
  return items;
}

}  // namespace deviceshell
